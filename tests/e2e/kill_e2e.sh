#!/usr/bin/env bash
# A race killed with SIGKILL at a random moment around its finish books all of its result or
# none of it: the points total, the coins, the score list and the best score change together.
#
#   kill_e2e.sh [TRIALS]    (default 8; KILL_JOBS races at a time, default 2)
#
# Each trial starts the day track on a copy of one known profile, waits for the last seconds
# of the race clock, sleeps a random part of the time a race takes from there to its end (the
# finish falls in it; measured first by one race left alone) and kills the game. Needs DRIFT
# and DRIFT_ASSETS.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
trials="${1:-8}"
parallel="${KILL_JOBS:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

index="$("$DRIFT" scenes | awk -F'\t' '$2 == "DayTrack" { print $1 }')"
[ -n "$index" ] || fail "no DayTrack in the build order"

seed="$work/seed"
for setting in "TotalPoints int 1000" "Currency int 500" "BestScores string AQUAAAA=" "BestScore int 5"; do
  # shellcheck disable=SC2086
  "$DRIFT" prefs --profile "$seed" set $setting >/dev/null || fail "cannot prepare the profile"
done
before="$("$DRIFT" prefs --profile "$seed" list | grep -E '^(TotalPoints|Currency|BestScores|BestScore)	')"

# Prints "none", "all" or "half: ..." for the profile of one trial.
booking_of() {
  local now changed=0 kept=0 key
  now="$("$DRIFT" prefs --profile "$1" list 2>&1)" || { echo "half: the profile cannot be opened: $now"; return; }
  for key in TotalPoints Currency BestScores BestScore; do
    if [ "$(grep "^$key	" <<<"$before")" = "$(grep "^$key	" <<<"$now")" ]; then kept=$((kept + 1)); else changed=$((changed + 1)); fi
  done
  if [ "$changed" = 0 ]; then echo none
  elif [ "$kept" = 0 ]; then echo all
  else echo "half: $now"
  fi
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts a race on a copy of the known profile, returns once its clock shows the last seconds.
start_race() {
  local p="$1"
  mkdir -p "$p"
  cp "$seed/prefs.db" "$p/"
  : >"$p.out"
  "$DRIFT" --headless --profile "$p" --scene "$index" --autopilot >"$p.out" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null && ! grep -qE '^race: time left [0-3]\.' "$p.out"; do sleep 0.002; done
}

start_race "$work/calibration"
started="$(now_ms)"
wait "$pid"
span="$(($(now_ms) - started))"
[ "$(booking_of "$work/calibration")" = all ] || fail "a race left alone did not book its result"
((span > 0)) || span=1

trial() {
  local n="$1" p="$work/p$1" delay how="killed"
  start_race "$p"
  delay="$((RANDOM % span))"
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -9 "$pid" 2>/dev/null || how="exited by itself"
  wait "$pid" 2>/dev/null
  echo "$(booking_of "$p") ($how, ${delay} ms into the last ${span} ms)" >"$work/result$n"
}

for ((n = 1; n <= trials; n++)); do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n; done
  trial "$n" &
done
wait

none=0 all=0 exited=0
for ((n = 1; n <= trials; n++)); do
  result="$(cat "$work/result$n")"
  case "$result" in
    none*) none=$((none + 1)) ;;
    all*) all=$((all + 1)) ;;
    *) fail "trial $n left a half-booked race: $result" ;;
  esac
  grep -q "exited by itself" <<<"$result" && exited=$((exited + 1))
done
echo "kill test: $trials trials: $none killed before the booking, $((all - exited)) killed after it," \
  "$exited ended by themselves first; 0 half-booked"
