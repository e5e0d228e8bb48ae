#!/usr/bin/env bash
# The reliability checks in one run: builds the release game, runs the crash-safety check and a short
# pass of every fuzz target (libFuzzer with sanitizers when clang is installed, else the standalone
# mutation driver of the release build). With a number of soak levels it also runs the sanitizer
# soak (scripts/soak.sh: a long bot run in the asan build); without one the soak is skipped, so the
# default run stays quick.
#
#   scripts/reliability.sh [crash-seconds] [fuzz-seconds-per-target] [soak-levels]   (default 60, 20, none)
#
# Exit status 0 when every check passed; 1 when one failed (each failure is printed by its script).
set -uo pipefail
cd "$(dirname "$0")/.."

crash_seconds="${1:-60}"
fuzz_seconds="${2:-20}"
soak_levels="${3:-}"
status=0

if ! scripts/build.sh release mask-market crashcheck; then
  echo "reliability.sh: the release build failed" >&2
  exit 1
fi

echo "== crash-safety check (${crash_seconds}s)"
scripts/crashcheck.sh "$crash_seconds" || status=1

if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzz pass (${fuzz_seconds}s per target)"
  scripts/fuzz.sh "$fuzz_seconds" || status=1
else
  echo "== fuzz pass with the standalone driver (${fuzz_seconds}s per target; clang++ is not installed for" \
    "the libFuzzer build: apt-get install -y clang libclang-rt-14-dev)"
  if scripts/build.sh release $(cd fuzz && ls *.cpp | sed 's/^/fuzzcheck_/; s/\.cpp$//'); then
    for f in fuzz/*.cpp; do
      stem="$(basename "$f" .cpp)"
      "build/release/fuzzcheck_$stem" "fuzz/corpus/$stem" --seconds "$fuzz_seconds" --seed "$RANDOM" || status=1
    done
  else
    echo "reliability.sh: building the fuzz checks failed" >&2
    status=1
  fi
fi

if [ -n "$soak_levels" ]; then
  echo "== sanitizer soak (${soak_levels} levels)"
  scripts/soak.sh "$soak_levels" || status=1
else
  echo "== sanitizer soak skipped (pass a number of levels as the third argument)"
fi

if [ "$status" -eq 0 ]; then
  echo "reliability.sh: every check passed"
else
  echo "reliability.sh: some checks FAILED (see above)" >&2
fi
exit "$status"
