#!/usr/bin/env bash
# Crash-safety check of the saved game: lets the headless bot play on one data directory, kills the game
# with SIGKILL at random moments, restarts it on the same directory (the bot goes on from the saved level)
# and after every session checks, with tools/crashcheck, that
#   - the level counter never goes back, and the restarted bot plays on from the saved level;
#   - gold and the other currencies change only by recorded earning and spending: the currency ledger
#     has no gap (each change starts from the amount the one before it left), the stored amounts are its
#     newest amounts, its rows only grow and none seen before is lost or altered;
#   - the store survives: no damaged file moved aside, a full integrity check passes, no store error.
# Most sessions are long autoplay runs killed after a random delay of up to MM_CRASH_MAX_DELAY_MS
# (default 3000); every fourth one is a short run that must end by itself with status 0. The game ending
# on its own with another status (other than by the kill) is a violation.
# Half of the long runs are factory sessions: a remote configuration opens the factory after every level
# from the second on and the kill comes after up to MM_CRASH_FACTORY_DELAY_MS (default 6000), so kills
# land during visits while notes reach the player and money is paid into unlocks; the arcade-money
# rows of the ledger, the unlock index and the unlocks' remaining prices are checked after each of them.
# They play games of their own (three sessions each, from a fresh directory), so unlocks stay open.
#
#   scripts/crashcheck.sh [seconds] [data-dir]      (default 60 s, a fresh temporary directory)
#
# Uses build/release/mask-market and build/release/crashcheck (MM_EXE and MM_STORE_CHECK override).
# Exit status 0 when every check held, 1 on a violation, 2 when the check cannot run.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

seconds="${1:-60}"
data="${2:-}"
exe="${MM_EXE:-build/release/mask-market}"
checker="${MM_STORE_CHECK:-build/release/crashcheck}"
max_delay_ms="${MM_CRASH_MAX_DELAY_MS:-3000}"
factory_delay_ms="${MM_CRASH_FACTORY_DELAY_MS:-6000}"
for tool in "$exe" "$checker"; do
  if [ ! -x "$tool" ]; then
    echo "crashcheck.sh: $tool is missing (scripts/build.sh release)" >&2
    exit 2
  fi
done
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "crashcheck.sh: seconds must be a whole number, got '$seconds'" >&2
  exit 2
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/mm-crashcheck-XXXXXX")" || exit 2
[ -n "$data" ] || data="$work/data"
mkdir -p "$data" || exit 2
state="$work/seen.state"  # what the checker saw so far
out="$work/autoplay.jsonl"
err="$work/game-stderr.log"
factory_config="$work/factory-every-level.json"
printf '{"arcadeStartLevel": 1, "arcadeRepeatPerLevel": 1}\n' >"$factory_config" || exit 2

sessions=0
kills=0
ended=0
violations=0
level=1      # the level counter after the last check
rows=0       # ledger rows kept
seq=0        # ledger rows ever written
gold=0
earned=0
spent=0
set_rows=0
unlock=0          # the unlock index after the last check
arcade_rows=0     # ledger rows of arcade money written
prices=0          # unlock prices stored
factory_sessions=0
visits=0          # factory visits begun
visit_kills=0     # kills that landed during a visit
paying_kills=0    # of them, kills in a session that paid into unlocks
paid=0            # payments of arcade money into unlocks
last_paid=0

violation() {
  echo "VIOLATION (session $sessions): $*"
  violations=$((violations + 1))
}

field() {  # field KEY LINE: the value of KEY=value in a checker summary line
  grep -o "\b$1=[^ ]*" <<<"$2" | head -n1 | cut -d= -f2
}

# Runs the checker on the data directory and takes in its summary.
check_store() {
  local report rc summary
  report="$("$checker" --state "$state" "$data/store.db" 2>&1)"
  rc=$?
  if [ $rc -eq 2 ]; then
    echo "crashcheck.sh: the store check cannot run: $report" >&2
    exit 2
  fi
  if compgen -G "$data/*.corrupt-*" >/dev/null; then
    # Moved aside by the game at its start, or by the checker (which reports it itself).
    grep -q 'moved aside' <<<"$report" ||
      violation "the store was found damaged and moved aside: $(cd "$data" && printf "%s " ./*.corrupt-*)"
    mkdir -p "$work/corrupt" && mv "$data"/*.corrupt-* "$work/corrupt/"
  fi
  while IFS= read -r line; do
    [[ "$line" == violation:* ]] && violation "${line#violation: }"
    [[ "$line" == note:* ]] && echo "crashcheck: $line"
  done <<<"$report"
  summary="$(tail -n1 <<<"$report")"
  if [ $rc -ne 0 ] && [[ "$summary" != violations=* ]]; then
    violation "the store check failed: $report"
    return
  fi
  level="$(field level "$summary")"
  rows="$(field rows "$summary")"
  seq="$(field seq "$summary")"
  gold="$(field gold "$summary")"
  earned=$((earned + $(field earn "$summary")))
  spent=$((spent + $(field spend "$summary")))
  set_rows=$((set_rows + $(field set "$summary")))
  unlock="$(field unlock "$summary")"
  arcade_rows=$((arcade_rows + $(field arcade "$summary")))
  last_paid="$(field paid "$summary")"
  paid=$((paid + last_paid))
  prices="$(field prices "$summary")"
}

# The bot's level lines (arcade visit lines have no result): the first is played at the saved level,
# none goes back.
check_levels() {
  local saved="$1" previous="" l
  while IFS= read -r line; do
    [[ "$line" == \{*\} ]] || continue  # a line cut short by the kill
    [[ "$line" == *'"result"'* ]] || continue  # an arcade visit's line
    l="$(grep -o '"level":[0-9]*' <<<"$line" | head -n1 | cut -d: -f2)"
    [ -n "$l" ] || continue
    if [ -z "$previous" ] && [ "$l" -ne "$saved" ]; then
      violation "the bot started at level $l after a restart on saved level $saved"
    elif [ -n "$previous" ] && [ "$l" -lt "$previous" ]; then
      violation "the bot went back from level $previous to $l"
    fi
    previous=$l
  done <"$out"
}

# Runs one session; `delay_ms` empty lets it end by itself; a second argument "factory" opens the factory
# after every level.
run_session() {
  local delay_ms="$1" kind="${2:-}" levels pid rc killed=0 saved="$level" begun ended_visits
  local -a config=()
  sessions=$((sessions + 1))
  levels=1000
  [ -z "$delay_ms" ] && levels=2
  if [ "$kind" = factory ]; then
    config=(--remote-config "$factory_config")
    factory_sessions=$((factory_sessions + 1))
  fi
  : >"$out"
  : >"$err"
  # (MM_LOG=info keeps the bot's "arcade visit N begins" lines, by which a kill during a visit is told.)
  MM_LOG=info "$exe" --headless --autoplay "$levels" --seed "$RANDOM" --data-dir "$data" "${config[@]}" \
    >"$out" 2>"$err" &
  pid=$!
  if [ -n "$delay_ms" ]; then
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null && killed=1 && kills=$((kills + 1))
  fi
  { wait "$pid"; } 2>/dev/null  # (the shell's "Killed" notice is expected; it goes nowhere)
  rc=$?
  if [ $killed -eq 0 ]; then
    ended=$((ended + 1))
    if [ $rc -ne 0 ]; then
      violation "the game exited with status $rc by itself; the end of its log:"
      tail -n 8 "$err" | sed 's/^/    /'
    elif [ -z "$delay_ms" ] && [ "$(grep -c '^{.*"result"' "$out")" -ne "$levels" ]; then
      violation "an uninterrupted run of $levels levels printed $(grep -c '^{.*"result"' "$out") level lines"
    fi
  elif [ $rc -ne 137 ]; then
    violation "the killed game exited with status $rc instead of 137"
  fi
  if grep -q '^\[error\] Store' "$err"; then
    violation "the store reported errors:"
    grep '^\[error\] Store' "$err" | head -n 5 | sed 's/^/    /'
  fi
  # A visit's line is printed when it ends; one begun without its line was cut short by the kill.
  begun="$(grep -c 'autoplay: arcade visit [0-9]* begins' "$err")"
  ended_visits="$(grep -c '^{.*"unlockIndex"' "$out")"
  visits=$((visits + begun))
  check_levels "$saved"
  check_store
  if [ $killed -eq 1 ] && [ "$begun" -gt "$ended_visits" ]; then
    visit_kills=$((visit_kills + 1))
    [ "$last_paid" -gt 0 ] && paying_kills=$((paying_kills + 1))
  fi
}

# The factory sessions play a game of their own in a data directory of their own, started afresh every
# factory_round of them, so that their kills keep landing while unlocks are still being paid for (with the
# factory after every level the last unlock is paid within a few sessions).
factory_round=3
factory_games=0
factory_data=""
factory_state=""
factory_level=1
run_factory_session() {
  local kept_data="$data" kept_state="$state" kept_level="$level"
  if [ $((factory_sessions % factory_round)) -eq 0 ]; then
    factory_games=$((factory_games + 1))
    factory_data="$work/factory-$factory_games"
    factory_state="$work/factory-$factory_games.state"
    factory_level=1
    mkdir -p "$factory_data" || exit 2
  fi
  data="$factory_data" state="$factory_state" level="$factory_level"
  run_session "$1" factory
  factory_level="$level"
  data="$kept_data" state="$kept_state" level="$kept_level"
}

check_store  # what an existing data directory holds is the starting point
echo "crashcheck: data in $data; killing autoplay sessions at random for ${seconds}s"
deadline=$((SECONDS + seconds))
while [ $SECONDS -lt "$deadline" ]; do
  if [ $((sessions % 4)) -eq 3 ]; then
    run_session ""
  elif [ $((RANDOM % 4)) -eq 0 ]; then
    run_session $((RANDOM % 200))  # at start-up, while the store opens and the first level builds
  elif [ $((sessions % 2)) -eq 0 ]; then
    run_factory_session $(((RANDOM * 32768 + RANDOM) % factory_delay_ms))
  else
    run_session $(((RANDOM * 32768 + RANDOM) % max_delay_ms))
  fi
done
run_session ""  # a last session that ends by itself plays on what the kills left

echo "crashcheck: $sessions sessions ($kills killed, $ended ended by themselves); level reached $level;" \
  "ledger rows $rows kept, $seq written (earn $earned, spend $spent, set $set_rows); gold $gold;" \
  "$violations violation(s)"
echo "crashcheck: factory: $factory_sessions factory sessions in $factory_games games, $visits visits begun, $visit_kills kills" \
  "during a visit ($paying_kills of them in sessions that paid into unlocks); unlock index $unlock," \
  "$prices unlock prices stored; $arcade_rows arcade-money rows written, $paid of them payments"
if [ "$violations" -ne 0 ]; then
  echo "crashcheck: FAILED; the data directory, the checker's state and the last session's output are" \
    "kept in $work" >&2
  exit 1
fi
rm -rf "$work"
echo "crashcheck: every check held"
