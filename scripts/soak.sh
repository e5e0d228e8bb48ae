#!/usr/bin/env bash
# The soak: the sanitizer build (address + undefined) of the game lets the bot play many levels in one
# process, while VmRSS is sampled from /proc. Any sanitizer report or error line fails the soak and is
# printed as it stands; so does memory that still grows once the game has settled: the RSS at the end
# may exceed the RSS at half the levels by at most MM_SOAK_GROWTH_KB (default 1536 kB; every level's
# content is cached and the in-memory logs are full by then). Both figures are the highest sample over a
# tenth of the levels (from half on, and at the end), so a factory visit in progress at one moment
# (its hall is built for the visit and freed after) does not read as growth.
#
#   scripts/soak.sh [levels] [seed]     (default 300 and 2; builds build/asan when needed)
#
# MM_SOAK_EXE=PATH runs that executable instead (the test suite soaks its release build: the sanitizer
# build takes too long for it); MM_SOAK_NO_BUILD=1 skips the build. Exit status 0 when every level was
# played with no sanitizer report, no error and no growth.
set -uo pipefail
cd "$(dirname "$0")/.."

levels="${1:-300}"
seed="${2:-2}"
game="${MM_SOAK_EXE:-build/asan/mask-market}"
growth_kb="${MM_SOAK_GROWTH_KB:-1536}"

if [ -z "${MM_SOAK_EXE:-}" ] && [ "${MM_SOAK_NO_BUILD:-0}" != 1 ]; then
  cmake --preset asan >/dev/null || { echo "soak.sh: configuring the asan preset failed" >&2; exit 1; }
  cmake --build --preset asan --target mask-market -j "${MM_JOBS:-$(nproc)}" >/dev/null ||
    { echo "soak.sh: the asan build failed" >&2; exit 1; }
fi
[ -x "$game" ] || { echo "soak.sh: $game is missing" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
levels_out="$work/levels.jsonl"
log="$work/stderr.txt"
samples="$work/rss.txt"

echo "== soak: $levels levels, seed $seed ($game)"
start=$(date +%s)
SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  "$game" --autoplay "$levels" --seed "$seed" --data-dir "$work/data" >"$levels_out" 2>"$log" &
pid=$!

# Four samples a second: "<elapsed s> <levels done> <VmRSS kB>".
while kill -0 "$pid" 2>/dev/null; do
  rss="$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null)"
  done_levels="$(grep -c '"result"' "$levels_out" 2>/dev/null)"
  [ -n "$rss" ] && echo "$(( $(date +%s) - start )) ${done_levels:-0} $rss" >>"$samples"
  sleep 0.25
done
wait "$pid"
rc=$?
elapsed=$(( $(date +%s) - start ))

played="$(grep -c '"result"' "$levels_out" 2>/dev/null)"
wins="$(grep -c '"result":"win"' "$levels_out" 2>/dev/null)"
echo "levels reported: ${played:-0} of $levels (${wins:-0} won) in ${elapsed}s, exit status $rc"

# RSS at the first samples with 10 and half the levels done, and the last sample taken.
at10="$(awk '$2 >= 10 { print $3; exit }' "$samples" 2>/dev/null)"
half="$(awk -v h=$((levels / 2)) '$2 >= h { print $3; exit }' "$samples" 2>/dev/null)"
last="$(tail -1 "$samples" 2>/dev/null | awk '{ print $3 }')"
window=$(( levels / 10 > 0 ? levels / 10 : 1 ))
half_peak="$(awk -v a=$((levels / 2)) -v b=$((levels / 2 + window)) 'BEGIN { m = "" }
  $2 >= a && $2 < b && (m == "" || $3 > m) { m = $3 } END { print m }' "$samples" 2>/dev/null)"
end_peak="$(awk -v a=$((levels - window)) 'BEGIN { m = "" }
  $2 >= a && (m == "" || $3 > m) { m = $3 } END { print m }' "$samples" 2>/dev/null)"
peak="$(awk 'BEGIN { m = 0 } $3 > m { m = $3 } END { print m }' "$samples" 2>/dev/null)"
mb() { [ -n "$1" ] && echo "$(( ($1 + 512) / 1024 )) MB" || echo "n/a"; }
echo "VmRSS after level 10: $(mb "$at10"); at level $((levels / 2)): $(mb "$half"); at the end: $(mb "$last");" \
  "highest sample: $(mb "$peak")"
if [ -n "${MM_SOAK_KEEP:-}" ]; then
  mkdir -p "$MM_SOAK_KEEP" && cp "$levels_out" "$log" "$samples" "$MM_SOAK_KEEP"/
  echo "levels, log and RSS samples copied to $MM_SOAK_KEEP"
fi

status=0
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
  echo "soak.sh: sanitizer reports:" >&2
  grep -E -A30 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" | head -120 >&2
  status=1
fi
if grep -q '^\[error\]' "$log"; then
  echo "soak.sh: the game logged errors:" >&2
  grep '^\[error\]' "$log" | head -20 >&2
  status=1
fi
if [ -n "$half_peak" ] && [ -n "$end_peak" ] && [ $((end_peak - half_peak)) -gt "$growth_kb" ]; then
  echo "soak.sh: memory still grows after level $((levels / 2)): highest $half_peak kB then $end_peak kB" \
    "over the last $window levels (more than $growth_kb kB)" >&2
  status=1
fi
if [ "$rc" -ne 0 ] || [ "${played:-0}" -lt "$levels" ]; then
  echo "soak.sh: the run ended early (status $rc); last log lines:" >&2
  tail -5 "$log" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "soak.sh: passed"
exit "$status"
