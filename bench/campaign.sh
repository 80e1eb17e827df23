#!/usr/bin/env bash
# The headless campaign: the bot plays Level1 to Level15 in order in one run of the release program
# (`pathguard --autoplay all`), and this prints how many seconds of game time it played per second of
# wall-clock time, for each level (from the game's own JSON lines) and for the whole run (the process's
# wall-clock time, start-up included).
# Usage: bench/campaign.sh [path/to/pathguard]    (default: build/release/src/pathguard)
set -euo pipefail

source "$(dirname "$0")/common.sh"

start=$(date +%s%N)
if ! "$game" --autoplay all --content "$root/content" --data-dir "$work/data" >"$work/lines.json" 2>"$work/log"; then
  echo "bench/campaign.sh: the campaign did not run to its end; the game said:" >&2
  tail -n 20 "$work/log" >&2
  exit 1
fi
end=$(date +%s%N)

python3 - "$work/lines.json" "$start" "$end" <<'PY'
import json
import sys

lines = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
wall = (int(sys.argv[3]) - int(sys.argv[2])) / 1e9
print(f"{'level':<8} {'result':<6} {'game s':>8} {'wall ms':>8} {'x real time':>12}")
game_total = 0.0
wall_total = 0.0
for line in lines:
    game_s = float(line["gameSeconds"])
    wall_ms = float(line["wallMs"])
    game_total += game_s
    wall_total += wall_ms / 1000
    rate = game_s / (wall_ms / 1000) if wall_ms > 0 else float("inf")
    print(f"{line['level']:<8} {line['result']:<6} {game_s:>8.1f} {wall_ms:>8.0f} {rate:>12.0f}")
print(f"levels: {len(lines)}, won: {sum(1 for l in lines if l['result'] == 'win')}")
print(f"in the levels: {game_total:.1f} game s in {wall_total:.2f} wall s = {game_total / wall_total:.0f}x real time")
print(f"whole run:     {game_total:.1f} game s in {wall:.2f} wall s = {game_total / wall:.0f}x real time")
PY
