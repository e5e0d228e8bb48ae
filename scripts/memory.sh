#!/usr/bin/env bash
# Peak memory (peak RSS, via /usr/bin/time -v) of a headless bot run and of an offscreen windowed run.
#
#   scripts/memory.sh [build-dir] [windowed-seconds]     (default build/release and 20)
#
# Goals: headless `--autoplay 5` under 60 MB, windowed under 250 MB. Exit status 1 when a run failed or a
# goal was missed.
set -uo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/release}"
seconds="${2:-20}"
game="$build/mask-market"
if [ ! -x "$game" ]; then
  echo "memory.sh: $game is missing (build it: scripts/build.sh release mask-market)" >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "memory.sh: /usr/bin/time is missing (apt-get install -y time)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

# Prints the peak RSS in MB from a `time -v` report and checks it against a goal in MB.
report() {
  local name="$1" file="$2" goal="$3" kb
  kb="$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$file")"
  if [ -z "$kb" ]; then
    echo "$name: no peak RSS in the report" >&2
    status=1
    return
  fi
  local mb=$(( (kb + 512) / 1024 ))
  if [ "$mb" -lt "$goal" ]; then
    echo "$name: peak RSS ${mb} MB (goal under ${goal} MB): met"
  else
    echo "$name: peak RSS ${mb} MB (goal under ${goal} MB): MISSED"
    status=1
  fi
}

echo "== headless: --autoplay 5 --seed 1"
if ! SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$work/headless.txt" \
    "$game" --autoplay 5 --seed 1 --data-dir "$work/headless" >"$work/headless.out" 2>"$work/headless.err"; then
  echo "headless run failed:" >&2
  tail -5 "$work/headless.err" >&2
  status=1
fi
report headless "$work/headless.txt" 60

echo "== windowed (offscreen): ${seconds}s, then SIGTERM"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$work/windowed.txt" \
  "$game" --data-dir "$work/windowed" >"$work/windowed.out" 2>"$work/windowed.err" &
timer=$!
sleep "$seconds"
# `time` forwards nothing, so the game itself gets the signal: the one child of the time process.
pkill -TERM -P "$timer" || true
if ! wait "$timer"; then
  echo "windowed run did not exit cleanly on SIGTERM:" >&2
  tail -5 "$work/windowed.err" >&2
  status=1
fi
report windowed "$work/windowed.txt" 250
exit "$status"
