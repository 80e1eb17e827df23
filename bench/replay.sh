#!/usr/bin/env bash
# Replays: the bot plays the fifteen levels once without recording and once recording (`--autoplay all
# --record`), then the recording is played back headless (`--replay --headless`). Prints the cost of
# recording per frame (the difference of the two runs' wall-clock times over the frames recorded), the
# replay's frames per second and game seconds per wall-clock second, and the file's size.
# Usage: bench/replay.sh [path/to/pathguard]    (default: build/release/src/pathguard)
set -euo pipefail

source "$(dirname "$0")/common.sh"

seconds() { python3 -c 'import sys; print((int(sys.argv[2]) - int(sys.argv[1])) / 1e9)' "$@"; }

start=$(date +%s%N)
"$game" --autoplay all --content "$root/content" --data-dir "$work/plain" >"$work/plain.json" 2>/dev/null
plain=$(seconds "$start" "$(date +%s%N)")
start=$(date +%s%N)
"$game" --autoplay all --content "$root/content" --data-dir "$work/recorded" --record "$work/all.pgr" \
  >"$work/recorded.json" 2>/dev/null
recorded=$(seconds "$start" "$(date +%s%N)")
start=$(date +%s%N)
"$game" --replay "$work/all.pgr" --headless --content "$root/content" >"$work/replay.json" 2>/dev/null
replayed=$(seconds "$start" "$(date +%s%N)")

python3 - "$work" "$plain" "$recorded" "$replayed" <<'PY'
import json, os, sys
work, plain, recorded, replayed = sys.argv[1], *map(float, sys.argv[2:])
strip = lambda line: {k: v for k, v in json.loads(line).items() if k != "wallMs"}
same = [strip(a) == strip(b) for a, b in zip(open(f"{work}/plain.json"), open(f"{work}/recorded.json"))]
replay = json.loads(open(f"{work}/replay.json").readline())
frames = replay["frames"]
game_seconds = sum(json.loads(line)["gameSeconds"] for line in open(f"{work}/plain.json"))
size = os.path.getsize(f"{work}/all.pgr")
print(f"levels played: {len(same)}, results the same with and without recording: {all(same)}")
print(f"autoplay without recording: {plain:.2f} s, recording: {recorded:.2f} s for {frames} frames")
print(f"recording costs {(recorded - plain) / frames * 1e6:.1f} us a frame")
print(f"replay: {replayed:.2f} s, {frames / replayed:,.0f} frames a second, "
      f"{game_seconds / replayed:,.0f} x real time, match {replay['match']}, {replay['digests']} digests")
print(f"file: {size / 1e6:.2f} MB, {size / frames:.1f} bytes a frame, "
      f"{size / frames * 36000 / 1e6:.2f} MB for 10 minutes at 60 frames a second")
PY
