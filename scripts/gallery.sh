#!/usr/bin/env bash
# Takes headless screenshots of the game's screens and of its effects mid-flight into a folder
# (default build/gallery): the menu and its tabs, a run with a gate, a pickup and a hit, the finish
# and its confetti, the reward multiplier and the flying coins. Needs a release build.
#   scripts/gallery.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/gallery}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

mkfifo "$data/in" "$data/out"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/release/mask-market --headless --console \
  --seed 7 --data-dir "$data" <"$data/in" >"$data/out" 2>/dev/null &
game=$!
exec 3>"$data/in" 4<"$data/out"

# Sends one console command and prints its one-line answer.
cmd() {
  echo "$1" >&3
  local line=""
  read -r line <&4 || true
  echo "$line"
}
shot() { cmd "screenshot $out/$1.png" >/dev/null; echo "$out/$1.png"; }
state() { cmd state | sed -n 's/.*"state":"\([A-Za-z]*\)".*/\1/p'; }
# Steps in short slices until an event whose name contains $1 is raised (at most $2 seconds).
until_event() {
  local limit=$2 t=0
  cmd events >/dev/null
  while [ "$(echo "$t < $limit" | bc)" = 1 ]; do
    cmd "step 0.05" >/dev/null
    t=$(echo "$t + 0.05" | bc)
    if cmd events | grep -q "\"name\":\"[A-Za-z]*$1"; then return 0; fi
  done
  return 1
}

cmd "step 0.3" >/dev/null; shot 01-intro
cmd "step 4" >/dev/null; shot 02-loading
cmd "step 20" >/dev/null; shot 03-menu

# A run: the first gate, a burst mid-flight.
cmd "debug start" >/dev/null
cmd "step 1" >/dev/null; shot 04-run
if until_event MaskPointChanged 20; then
  cmd "step 0.12" >/dev/null; shot 05-gate-burst
  cmd "step 0.25" >/dev/null; shot 06-gate-burst-late
fi
# Let the level play out to the finish and the sale.
for _ in $(seq 1 60); do
  [ "$(state)" = Gameplay ] || break
  if cmd ui | grep -q "AcceptButton"; then break; fi
  cmd "step 0.5" >/dev/null
done
shot 07-finish-offer
if cmd "click UICanvas/FinishPanel/AcceptButton" | grep -q '"ok":true'; then
  cmd "step 0.35" >/dev/null; shot 08-sale-coins
  cmd "step 3.2" >/dev/null; shot 09-success-confetti
  cmd "step 0.8" >/dev/null; shot 10-success-confetti-falling
  cmd "step 2.5" >/dev/null; shot 11-reward-multiplier
fi
cmd quit >/dev/null || true
exec 3>&- 4<&-
wait "$game" 2>/dev/null || true
