#!/usr/bin/env bash
# Sets up, builds the release game and starts it. Extra arguments go to the game (see --help).
# With no display server the game cannot open its window; it then runs the autoplay bot headless
# for a few levels so the game can be seen working.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release mask-market
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  echo "No display found: running the game headless with the autoplay bot for 5 levels." >&2
  exec build/release/mask-market --headless --autoplay 5
fi
exec build/release/mask-market "$@"
