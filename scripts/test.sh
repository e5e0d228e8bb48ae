#!/usr/bin/env bash
# Sets up, builds everything (release preset, tests included) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset release -j "${MM_JOBS:-$(nproc)}" "$@"
