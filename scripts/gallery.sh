#!/usr/bin/env bash
# Takes headless screenshots of the game's screens and of its effects mid-flight into a folder
# (default build/gallery): the intro, the loading, the menu and its tabs, the settings, the daily
# features and the wheel's prize, a run with a gate burst, the finish, the sale's coins, the confetti,
# the reward multiplier, the progress strip after a win, the shop renovation and the dress selection.
# Needs a release build.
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
# Clicks the close button of the panel on top (the first visible one).
close_panel() {
  cmd "click $(cmd ui | grep -o '"path":"[^"]*\(CloseButton\|ContinueButton\)"' | head -1 | sed 's/"path":"//; s/"$//')" >/dev/null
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
menu=UICanvas/MenuPanel
# Each tab of the bottom menu, the settings with a switch turned, the daily features.
cmd "click $menu/BottomMenu/InventoryTab/Button" >/dev/null; cmd "step 1" >/dev/null; shot 12-inventory
cmd "click $menu/BottomMenu/UpgradeTab/Button" >/dev/null; cmd "step 1" >/dev/null; shot 13-upgrades
cmd "click $menu/BottomMenu/MenuTab/Button" >/dev/null; cmd "step 1" >/dev/null
cmd "click $menu/TopLayer/SettingsButton" >/dev/null; cmd "step 0.8" >/dev/null; shot 14-settings
cmd "click $(cmd 'find SoundButton' | grep -o '"[^"]*SettingsPanel[^"]*SoundButton"' | head -1 | tr -d '"')" >/dev/null
cmd "step 0.08" >/dev/null; shot 15-settings-switch-sliding
cmd "step 0.5" >/dev/null; shot 16-settings-sound-off
cmd "click $(cmd 'find SoundButton' | grep -o '"[^"]*SettingsPanel[^"]*SoundButton"' | head -1 | tr -d '"')" >/dev/null
cmd "click $(cmd 'find GraphicsDropdown' | grep -o '"[^"]*GraphicsDropdown"' | head -1 | tr -d '"')" >/dev/null
cmd "step 0.3" >/dev/null; shot 17-settings-dropdown
cmd "click $(cmd 'find MEDIUM' | grep -o '"[^"]*Item 1: MEDIUM"' | head -1)" >/dev/null
cmd "step 0.3" >/dev/null
cmd "click $(cmd 'find BackButton' | grep -o '"[^"]*SettingsPanel[^"]*BackButton"' | head -1 | tr -d '"')" >/dev/null
cmd "step 1" >/dev/null
for feature in DailyMissions LoginRewards; do
  cmd "click $menu/MainMenu/FeatureColumn/${feature}Button" >/dev/null; cmd "step 1" >/dev/null
  shot "18-$feature"
  close_panel
  cmd "step 1" >/dev/null
done
cmd "click $menu/MainMenu/FeatureColumn/SpinWheelButton" >/dev/null; cmd "step 1" >/dev/null; shot 19-spin-wheel
cmd "click $menu/SpinWheelPanel/Card/SpinButton" >/dev/null
cmd "step 1.5" >/dev/null; shot 20-spin-wheel-turning
cmd "step 3" >/dev/null; shot 21-spin-wheel-prize
cmd "step 3" >/dev/null
close_panel
cmd "step 1.5" >/dev/null
cmd "click $menu/MainMenu/FeatureColumn/LeaderboardButton" >/dev/null; cmd "step 1" >/dev/null; shot 18-Leaderboard
close_panel; cmd "step 1" >/dev/null

# A run: the first gate, a burst mid-flight.
cmd "debug start" >/dev/null
cmd "step 1" >/dev/null; shot 04-run
if until_event MaskPointChanged 20; then
  cmd "step 0.12" >/dev/null; shot 05-gate-burst
  cmd "step 0.25" >/dev/null; shot 06-gate-burst-late
fi
# Steps until the ui shows a control whose path holds $1 (at most 30 s), while the state is $2.
until_ui() {
  for _ in $(seq 1 60); do
    [ "$(state)" = "$2" ] || return 1
    if cmd ui | grep -q "$1"; then return 0; fi
    cmd "step 0.5" >/dev/null
  done
  return 1
}
# Taps the success and reward panels' buttons until the state is no longer $1 (at most 40 taps).
leave_state() {
  for _ in $(seq 1 40); do
    [ "$(state)" = "$1" ] || return 0
    cmd "click $(cmd ui | grep -o '"path":"[^"]*\(ClaimButton\|SkipButton\|PassButton\)"' | head -1 | sed 's/"path":"//; s/"$//')" >/dev/null
    cmd "step 1" >/dev/null
  done
}
# Let the level play out to the finish and the sale.
until_ui AcceptButton Gameplay || true
shot 07-finish-offer
if cmd "click UICanvas/FinishPanel/AcceptButton" | grep -q '"ok":true'; then
  cmd "step 0.35" >/dev/null; shot 08-sale-coins
  cmd "step 3.2" >/dev/null; shot 09-success-confetti
  cmd "step 0.8" >/dev/null; shot 10-success-confetti-falling
  cmd "step 2.5" >/dev/null; shot 11-reward-multiplier
  # Back in the menu: the progress strip shows the finished level.
  for _ in $(seq 1 40); do
    [ "$(state)" = Menu ] && break
    leave_state FinishSuccess
    cmd "step 1" >/dev/null
  done
  cmd "step 2" >/dev/null; shot 22-menu-after-a-win
fi
# Closes the rate-us card when it stands over the menu.
close_rate_us() {
  if cmd ui | grep -q 'RateUsPanel/Card/BackButton'; then
    cmd "click UICanvas/RateUsPanel/Card/BackButton" >/dev/null; cmd "step 1" >/dev/null
  fi
}
# "debug goto N" makes N the level counter and wins the level at once; passing the win (rather than
# claiming the multiplier) keeps counter N for the next run.
# The third level counter's win opens the shop renovation once the multiplier's reward is claimed.
cmd "debug goto 3" >/dev/null; cmd "step 3" >/dev/null
cmd "click UICanvas/FinishSuccessPanel/RewardMultiplier/ClaimButton" >/dev/null
# The claim's rewarded ad is watched to its end and closed.
cmd "step 35" >/dev/null; cmd "ad close" >/dev/null
cmd "step 2" >/dev/null
cmd "step 1.5" >/dev/null
if [ "$(state)" = ShopRestoration ]; then
  shot 23-shop-renovation
  cmd "click $(cmd ui | grep -o '"path":"[^"]*Option0/GetButton"' | head -1 | sed 's/"path":"//; s/"$//')" >/dev/null
  # A look the gold does not pay for offers free money.
  cmd "step 1.5" >/dev/null; shot 24-shop-renovation-free-money
  cmd "click $(cmd ui | grep -o '"path":"[^"]*FreeGoldPanel[^"]*NoThanksButton"' | head -1 | sed 's/"path":"//; s/"$//')" >/dev/null
  cmd "step 1" >/dev/null
  cmd "click $(cmd ui | grep -o '"path":"[^"]*Renovation[^"]*ContinueButton"' | head -1 | sed 's/"path":"//; s/"$//')" >/dev/null
  cmd "step 2" >/dev/null
fi
# The fourth level is a points level: its finish is the dress selection.
cmd "debug goto 4" >/dev/null; cmd "step 1" >/dev/null
leave_state FinishSuccess
cmd "step 2" >/dev/null; close_rate_us
cmd "debug start" >/dev/null
if until_ui DressButton Gameplay; then
  cmd "step 1" >/dev/null; shot 25-dress-selection
fi
cmd quit >/dev/null || true
exec 3>&- 4<&-
wait "$game" 2>/dev/null || true
