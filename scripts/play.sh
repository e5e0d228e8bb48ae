#!/usr/bin/env bash
# Sets up, builds the release game and starts it. Extra arguments go to the game (see --help).
# With no display server the game cannot open its window; it then plays a short scripted session
# headless through its console and prints each answer, so the game can be seen working.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release mask-market
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  echo "No display found: playing a short scripted session headless (scripts/demo.txt)." >&2
  demo_dir="$(mktemp -d)"
  trap 'rm -rf "$demo_dir"' EXIT
  exec build/release/mask-market --headless --console --seed 1 --data-dir "$demo_dir" < scripts/demo.txt
fi
exec build/release/mask-market "$@"
