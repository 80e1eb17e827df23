# Sourced by the benchmark scripts: sets root (the repository), game (the program measured: the
# script's first argument, by default the release build's) and work (a temporary folder, removed when
# the script ends); a missing program ends the script with status 2.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/release/src/pathguard}"
if [[ ! -x "$game" ]]; then
  echo "bench/$(basename "$0"): no game program at $game (build the release preset first)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
