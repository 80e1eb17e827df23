#!/usr/bin/env bash
# Start to a drawn main menu, measured from outside: the release program is started headless with the
# automation driver, asked for one screenshot of the main menu (which draws the frame and writes it as a
# PNG) and told to quit. Prints the wall-clock time of each of a few runs and their median; the process
# start, the library start-up and the PNG file are all inside the figure.
# Usage: bench/startup.sh [path/to/pathguard] [runs]    (default: build/release/src/pathguard, 9 runs)
set -euo pipefail

source "$(dirname "$0")/common.sh"
runs="${2:-9}"

times=()
for ((run = 0; run < runs; ++run)); do
  rm -rf "$work/data" "$work/menu.png"
  start=$(date +%s%N)
  printf '{"cmd":"screenshot","path":"%s"}\n{"cmd":"quit"}\n' "$work/menu.png" |
    "$game" --drive --headless --content "$root/content" --data-dir "$work/data" >"$work/answers" 2>/dev/null
  end=$(date +%s%N)
  if [[ ! -s "$work/menu.png" ]]; then
    echo "bench/startup.sh: no screenshot was written; the driver answered:" >&2
    cat "$work/answers" >&2
    exit 1
  fi
  times+=($(((end - start) / 1000000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to a drawn main menu (process, PNG written), ms: ${times[*]}"
echo "median: ${sorted[$((runs / 2))]} ms"
