#!/usr/bin/env bash
# Crash-safety check of the saved game: plays scripted console sessions of the headless game on one data
# directory, kills each with SIGKILL at a random moment, restarts on the same directory and checks that
#   - the level counter never goes back (and prefs "Level" matches the restarted game's level),
#   - gold changes only by earning (steps, wins, rewards) and spending ("currency add Gold -N"),
#     in a session and across a kill,
#   - the store survives: no damaged file moved aside, and a full integrity check passes.
#
#   scripts/crashcheck.sh [seconds] [data-dir]      (default 60 s, a fresh temporary directory)
#
# Uses build/release/mask-market (MM_EXE overrides) and the sqlite3 command line, or build/release/crashcheck
# (tools/crashcheck) when sqlite3 is missing. Exit status 0 when every check held, 1 on a violation.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
data="${2:-}"
exe="${MM_EXE:-build/release/mask-market}"
checker="${MM_STORE_CHECK:-build/release/crashcheck}"
if [ ! -x "$exe" ]; then
  echo "crashcheck.sh: $exe is missing (scripts/build.sh release)" >&2
  exit 2
fi
if ! command -v sqlite3 >/dev/null 2>&1 && [ ! -x "$checker" ]; then
  echo "crashcheck.sh: neither sqlite3 nor $checker is available to check the store" >&2
  exit 2
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/mm-crashcheck-XXXXXX")"
[ -n "$data" ] || data="$work/data"
mkdir -p "$data"
errlog="$work/game-stderr.log"

# ---------------------------------------------------------------- the scripted session
spend=5
earn=25
session="$work/session.txt"
{
  echo "state"
  echo "currency"
  echo "prefs"
  for _ in 1 2 3 4 5 6; do
    echo "step 21.5"
    echo "click UICanvas/MenuPanel/StartButton"
    echo "step 3"
    echo "currency earn Gold $earn"
    echo "step 3"
    echo "debug next"
    echo "step 4"
    echo "click UICanvas/FinishSuccessPanel/ContinueButton"
    echo "step 2"
    echo "currency add Gold -$spend"
    echo "state"
    echo "prefs"
  done
  echo "quit"
} >"$session"
mapfile -t commands <"$session"

# ---------------------------------------------------------------- what is known of the saved game
level=""       # last level counter seen
gold=""        # last gold seen
violations=0
kills=0
sessions=0
max_level=0
earned_total=0
spent_total=0

violation() {
  echo "VIOLATION (session $sessions): $*"
  violations=$((violations + 1))
}

num() {  # num KEY TEXT: the first number after "KEY": in TEXT, or nothing
  local m
  m="$(grep -o "\"$1\":-\?[0-9][0-9.e+-]*" <<<"$2" | head -n1)"
  [ -n "$m" ] && printf '%.0f' "${m#*:}"
}

pref_level() {  # the value of the "Level" preference in a prefs reply
  local m
  m="$(grep -o '"key":"Level","type":"int","value":-\?[0-9]*' <<<"$1" | head -n1)"
  [ -n "$m" ] && echo "${m##*:}"
}

# Commands during which gold may rise (play, a won level, rewards landing).
may_earn() { [[ "$1" == step* || "$1" == "debug next" || "$1" == click* ]]; }
# Commands during which the level counter may advance.
may_advance() { [[ "$1" == step* || "$1" == "debug next" || "$1" == click* ]]; }

check_store() {
  local db="$data/store.db"
  if compgen -G "$data/*.corrupt-*" >/dev/null; then
    violation "the store was found damaged and moved aside: $(ls "$data" | grep corrupt | tr '\n' ' ')"
    mkdir -p "$work/corrupt" && mv "$data"/*.corrupt-* "$work/corrupt/"
  fi
  [ -f "$db" ] || return 0
  local result
  if command -v sqlite3 >/dev/null 2>&1; then
    result="$(sqlite3 -readonly "$db" 'PRAGMA integrity_check' 2>&1)"
  else
    result="$("$checker" "$db" 2>&1)"
  fi
  [ "$result" = "ok" ] || violation "store integrity check: $result"
}

# Checks the replies of one session against what was known before it; `inflight` is the command that
# was running when the previous session was killed (empty when it ended by itself).
inflight=""
check_session() {
  local out="$1" i=0 reply cmd g l p first=1
  while IFS= read -r reply; do
    cmd="${commands[$i]}"
    i=$((i + 1))
    g=""
    l="$(num level "$reply")"
    case "$cmd" in
      state | step*) g="$(num gold "$reply")" ;;
      currency) g="$(num Gold "$reply")" ;;
      "currency add Gold"*) g="$(num amount "$reply")" ;;
    esac
    if [ "$cmd" = "prefs" ] && [ -n "$level" ]; then
      p="$(pref_level "$reply")"
      if [ -n "$p" ] && [ "$p" != "$level" ]; then
        violation "prefs Level is $p while the game is at level $level (after '${commands[$((i - 2))]}')"
      fi
    fi
    if [ $first -eq 1 ] && [ "$cmd" = "state" ]; then
      first=0
      # The restart: compare with what the killed session last showed.
      if [ -n "$level" ] && [ -n "$l" ]; then
        if [ "$l" -lt "$level" ]; then
          violation "level went back from $level to $l across a kill (running: '${inflight:-nothing}')"
        elif [ "$l" -gt "$level" ] && ! may_advance "$inflight"; then
          violation "level advanced from $level to $l across a kill during '${inflight:-nothing}'"
        fi
      fi
      if [ -n "$gold" ] && [ -n "$g" ]; then
        local low=$gold
        [[ "$inflight" == "currency add Gold"* ]] && low=$((gold - spend))
        if [ "$g" -lt "$low" ]; then
          violation "gold went from $gold to $g across a kill (running: '${inflight:-nothing}')"
        elif [ "$g" -gt "$gold" ] && ! may_earn "$inflight"; then
          violation "gold rose from $gold to $g across a kill during '${inflight:-nothing}'"
        fi
      fi
    else
      if [ -n "$l" ] && [ -n "$level" ] && [ "$l" -lt "$level" ]; then
        violation "level went back from $level to $l during '$cmd'"
      fi
      if [ -n "$g" ] && [ -n "$gold" ]; then
        local delta=$((g - gold))
        if [[ "$cmd" == "currency add Gold"* ]]; then
          if [[ "$reply" == *'"ok":true'* ]]; then
            [ "$delta" -eq "-$spend" ] || violation "spending $spend changed gold by $delta ($gold -> $g)"
            spent_total=$((spent_total + spend))
          fi
        elif [ "$delta" -gt 0 ] && ! may_earn "$cmd"; then
          violation "gold rose by $delta during '$cmd'"
        elif [ "$delta" -lt 0 ]; then
          violation "gold dropped by $((-delta)) during '$cmd' ($gold -> $g)"
        elif [ "$delta" -gt 0 ]; then
          earned_total=$((earned_total + delta))
        fi
      fi
    fi
    [ -n "$l" ] && level=$l
    [ -n "$g" ] && gold=$g
    [ -n "$l" ] && [ "$l" -gt "$max_level" ] && max_level=$l
  done <"$out"
  if [ "$i" -lt "${#commands[@]}" ]; then inflight="${commands[$i]}"; else inflight=""; fi
}

# Runs one session; kills it after `delay` seconds unless it is empty.
run_session() {
  local delay="$1" out="$work/out.txt" pid rc
  sessions=$((sessions + 1))
  : >"$out"
  "$exe" --headless --console --data-dir "$data" <"$session" >"$out" 2>>"$errlog" &
  pid=$!
  if [ -n "$delay" ]; then
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null && kills=$((kills + 1))
  fi
  # (the shell's "Killed" notice is expected; it goes nowhere)
  { wait "$pid"; } 2>/dev/null
  rc=$?
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 137 ]; then
    violation "the game exited with status $rc by itself; last lines of its log:"
    tail -n 5 "$errlog" | sed 's/^/    /'
  fi
  check_session "$out"
  check_store
}

# Two full sessions: the second (warm) one measures how long a session takes, so kills spread over it.
run_session ""
start=$(date +%s%N)
run_session ""
span_ms=$((($(date +%s%N) - start) / 1000000))
[ "$span_ms" -lt 20 ] && span_ms=20
echo "crashcheck: data in $data; one session takes ${span_ms} ms; killing at random for ${seconds}s"

deadline=$((SECONDS + seconds))
while [ $SECONDS -lt "$deadline" ]; do
  ms=$((RANDOM % span_ms))
  run_session "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
done
run_session ""  # a last session that ends by itself sees what the kills left

echo "crashcheck: $sessions sessions, $kills kills; level reached $max_level, gold $gold" \
  "(earned $earned_total and spent $spent_total in observed steps); $violations violation(s)"
if [ "$violations" -ne 0 ]; then
  echo "crashcheck: FAILED; the data directory and the game's log are kept in $work" >&2
  exit 1
fi
rm -rf "$work"
echo "crashcheck: every check held"
