#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs each for a bounded time, starting from its
# seed corpus in fuzz/corpus/<target>/. Fails when a target crashes, trips a sanitizer, leaks or times out;
# the reproducer is left in build/fuzz/artifacts/<target>/ and its path printed.
#
#   scripts/fuzz.sh [seconds-per-target] [target...]     (default 60 s each, every target)
#
# Inputs found to add coverage go to build/fuzz/corpus/<target>/ (kept between runs); the committed seed
# corpus is only read. Replay one input: build/fuzz/fuzz/fuzz_<target> FILE (MM_FUZZ_LOG=1 shows log lines).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz.sh: the time per target must be a whole number of seconds, got '$seconds'" >&2
  exit 2
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is missing (apt-get install -y clang libclang-rt-14-dev)" >&2
  exit 2
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DMM_FUZZ=ON -DMM_TESTS=OFF -DMM_BENCH=OFF \
  -DMM_WINDOW=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_all -j "${MM_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

# Per-input limits: one input that takes longer than this, or more memory, is a failure too.
max_len_for() {
  case "$1" in
    prefab | stages_info) echo 8192 ;;
    *) echo 1024 ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for t in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$t"
  if [ ! -x "$exe" ]; then
    echo "fuzz.sh: no target fuzz_$t" >&2
    failed+=("$t")
    continue
  fi
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  log="$build/fuzz-$t.log"
  echo "== fuzz_$t for ${seconds}s (log: $log)"
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len="$(max_len_for "$t")" \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    grep -E "^(stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)" "$log" | tr '\n' ' '
    echo
  else
    echo "fuzz_$t FAILED:"
    grep -E "ERROR:|runtime error:|SUMMARY:|Test unit written to|^==[0-9]+==.*(deadly|timeout)" "$log" | head -20 || true
    failed+=("$t")
  fi
done
rm -rf /tmp/mm-fuzz-assets-* 2>/dev/null || true

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: every target ran ${seconds}s without a fault"
