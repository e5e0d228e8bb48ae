#!/usr/bin/env bash
# Configures and builds one preset (release by default): scripts/build.sh [release|debug|asan] [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
shift || true
cmake --preset "$preset" >/dev/null
jobs="${MM_JOBS:-$(nproc)}"
cmake --build --preset "$preset" -j "$jobs" ${1:+--target "$@"}
