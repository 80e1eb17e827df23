#!/usr/bin/env bash
# Every budget measurement in one run, in the order of bench/README.md: frame logic, scene loads and
# the start to the main menu, peak memory, the headless campaign, the start from outside, rendering.
# Usage: bench/run.sh [build folder]    (default: build/release, the release preset's folder)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
for program in frame load memory render; do
  if [[ ! -x "$build/bench/pathguard_bench_$program" ]]; then
    echo "bench/run.sh: $build/bench/pathguard_bench_$program is missing (build with PATHGUARD_BUILD_BENCH=ON)" >&2
    exit 2
  fi
done

echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "## frame logic"
"$build/bench/pathguard_bench_frame" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
echo "## scene loads, start to the main menu"
"$build/bench/pathguard_bench_load"
echo "## peak resident memory while the bot plays"
"$build/bench/pathguard_bench_memory"
echo "## headless campaign"
"$root/bench/campaign.sh" "$build/src/pathguard"
echo "## replays: recording cost and headless playback"
"$root/bench/replay.sh" "$build/src/pathguard"
echo "## start to a drawn main menu, from outside"
"$root/bench/startup.sh" "$build/src/pathguard"
echo "## software rendering"
"$build/bench/pathguard_bench_render"
echo "# load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
