#!/usr/bin/env bash
# Sets up, builds the release game and starts it. Extra arguments go to the game (see --help).
# With no display server the game cannot open its window; the autoplay bot then plays five levels
# headless and prints one JSON line per level, so the game can be seen working.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release mask-market
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  echo "No display found: the autoplay bot plays five levels headless." >&2
  demo_dir="$(mktemp -d)"
  trap 'rm -rf "$demo_dir"' EXIT
  build/release/mask-market --headless --autoplay 5 --data-dir "$demo_dir"
  exit $?
fi
exec build/release/mask-market "$@"
