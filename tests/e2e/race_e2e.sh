#!/usr/bin/env bash
# End-to-end cases of a drift race in the drift executable: race_e2e.sh CASE. Needs DRIFT (the
# binary) and DRIFT_ASSETS.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_contains() { grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in the output"; }
day_track() { "$DRIFT" scenes | awk -F'\t' '$2 == "DayTrack" { print $1 }'; }
pref() { "$DRIFT" prefs --profile "$profile" get "$1"; }
# The stored int array's elements, one a line (type byte, then 32-bit ints, least significant first).
int_array() { pref "$1" | base64 -d | tail -c +2 | od -An -v -t d4 | tr -s ' ' '\n' | grep -v '^$'; }
last_time_left() { grep -o 'time left [0-9.]*' <<<"$1" | tail -1 | awk '{ print $3 }'; }

# A whole race with the autopilot books what it prints: the total rounded half to even, the
# score appended rounded up, the best score, and the coins paid into a fresh wallet.
autopilot_race_books_its_result() {
  index="$(day_track)"
  [ -n "$index" ] || fail "no DayTrack in the build order"
  out="$("$DRIFT" --headless --profile "$profile" --scene "$index" --autopilot 2>&1)" || fail "the race exited $?"
  for line in "Spawning player" "Race Started" "Race Completed"; do expect_contains "$out" "$line"; done
  [ "$(grep -c '^race: time left' <<<"$out")" -ge 95 ] || fail "fewer than one line of figures a second"
  result="$(grep '^result:' <<<"$out")" || fail "no result line"
  score="$(sed -E 's/.*score ([0-9.e+-]+) .*/\1/' <<<"$result")"
  coins="$(sed -E 's/.*coins ([0-9]+) .*/\1/' <<<"$result")"
  best="$(sed -E 's/.*best scores ([0-9]+),.*/\1/' <<<"$result")"
  [ "$(pref TotalPoints)" = "$(awk -v s="$score" 'BEGIN { printf "%.0f", s }')" ] || fail "TotalPoints $(pref TotalPoints) for score $score"
  up="$(awk -v s="$score" 'BEGIN { i = int(s); print (s > i) ? i + 1 : i }')"
  [ "$(int_array BestScores)" = "$up" ] || fail "BestScores $(int_array BestScores) for score $score"
  [ "$(pref BestScore)" = "$best" ] || fail "BestScore $(pref BestScore), announced $best"
  [ "$(pref Currency)" = "$((10000 + coins))" ] || fail "Currency $(pref Currency) after $coins coins"
}

# A second race appends its score to the first and adds to the total.
second_race_adds_to_the_score_list() {
  index="$(day_track)"
  "$DRIFT" --headless --profile "$profile" --scene "$index" --autopilot >/dev/null 2>&1 || fail "first race"
  first_total="$(pref TotalPoints)"
  "$DRIFT" --headless --profile "$profile" --scene "$index" --autopilot >/dev/null 2>&1 || fail "second race"
  [ "$(int_array BestScores | wc -l)" = 2 ] || fail "BestScores holds $(int_array BestScores | wc -l) scores"
  [ "$(pref TotalPoints)" = "$((2 * first_total))" ] || fail "the same race twice should double the total"
}

# Escape during the race stops the race clock; a second Escape lets it run on.
escape_pauses_the_race_timer() {
  index="$(day_track)"
  printf 'wait 7\nkey Escape\nwait 6\nkey Escape\nwait 3\nquit\n' >"$work/pause.txt"
  out="$("$DRIFT" --headless --profile "$profile" --scene "$index" --script "$work/pause.txt" 2>&1)" || fail "exited $?"
  [ "$(grep -c 'Paused' <<<"$out")" = 2 ] || fail "expected two pause toggles"
  left="$(last_time_left "$out")"
  # 4 s of intro, 3 s of racing, 6 s paused, 3 s more: about 94 s left, not 88.
  awk -v t="$left" 'BEGIN { exit !(t >= 93 && t <= 95.5) }' || fail "time left $left"
}

# The night track is a free ride: no clock, and it runs until told to stop.
night_free_ride_has_no_clock() {
  index="$("$DRIFT" scenes | awk -F'\t' '$2 == "NightFreeRide" { print $1 }')"
  [ -n "$index" ] || fail "no NightFreeRide in the build order"
  out="$("$DRIFT" --headless --profile "$profile" --scene "$index" --autopilot --seconds 8 2>&1)" || fail "exited $?"
  expect_contains "$out" "race: time left free"
  grep -q 'Race Completed' <<<"$out" && fail "a free ride finished by itself"
  grep -q 'free ride: left' <<<"$out" && fail "left the free ride before the --seconds limit"
  return 0
}

# With nothing to stop it, a headless free ride is left after its driving time, booking nothing.
# A free ride shows its ride time where a race shows its clock. Its pause panel offers Finish,
# which books the ride as a finish does (the coins the HUD counted go into the wallet), and
# Quit, which leaves without booking; the panel says so, with the coins at stake.
free_ride_finish_keeps_the_coins_quit_does_not() {
  index="$("$DRIFT" scenes | awk -F'\t' '$2 == "NightFreeRide" { print $1 }')"
  [ -n "$index" ] || fail "no NightFreeRide in the build order"
  # The coins the HUD shows after 16 s of the autopilot's ride (headless runs repeat exactly; at
  # 16 s no drift is about to be banked, so the coins stand still while the pause panel opens).
  printf 'wait 16\nscreenshot %s\nquit\n' "$work/ride.png" >"$work/look.txt"
  out="$("$DRIFT" --headless --profile "$work/look" --scene "$index" --autopilot --script "$work/look.txt" 2>&1)" || fail "exited $?"
  coins="$(grep '^race:' <<<"$out" | tail -1 | sed -E 's/.*coins ([0-9]+).*/\1/')"
  [ "${coins:-0}" -gt 0 ] || fail "the ride earned no coins to keep: $out"
  cat >"$work/finish.txt" <<S
wait 16
expect-text HUD/GamePlayPanel/Time/Caption RIDE TIME
expect-text HUD/GamePlayPanel/Time/RideTime 00:16
expect-text HUD/GamePlayPanel/Wallet/Coins $coins
key Escape
wait 0.3
expect-active HUD/OptionsPanel true
expect-active HUD/OptionsPanel/Card/SkipIntro false
expect-active HUD/OptionsPanel/Card/Finish true
expect-text HUD/OptionsPanel/Card/FinishHint FINISH RIDE keeps your $coins coins.
expect-text HUD/OptionsPanel/Card/FinishHint/Quit QUIT leaves without them.
screenshot $work/ride-pause.png
click HUD/OptionsPanel/Card/Finish
wait 3
expect-active HUD/OptionsPanel false
expect-active HUD/GameOverPanel true
expect-text HUD/GameOverPanel/Card/Title RIDE COMPLETE
expect-text HUD/GameOverPanel/Card/CoinsPanel/TotalAward $coins
screenshot $work/ride-results.png
quit
S
  out="$("$DRIFT" --headless --profile "$work/finish" --scene "$index" --autopilot --script "$work/finish.txt" 2>&1)" ||
    fail "finishing the ride from its pause panel: $out"
  [ "$("$DRIFT" prefs --profile "$work/finish" get Currency)" = "$((10000 + coins))" ] || fail "Finish did not keep the $coins coins"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work"/ride*.png "$DRIFT_E2E_KEEP/"; fi
  printf 'wait 20\nkey Escape\nwait 0.3\nclick HUD/OptionsPanel/Card/Quit\nwait 1\nquit\n' >"$work/quit.txt"
  out="$("$DRIFT" --headless --profile "$work/quit" --scene "$index" --autopilot --script "$work/quit.txt" 2>&1)" || fail "quitting: $out"
  grep -q 'Race Completed' <<<"$out" && fail "Quit booked the ride"
  if "$DRIFT" prefs --profile "$work/quit" get Currency >/dev/null 2>&1; then
    [ "$("$DRIFT" prefs --profile "$work/quit" get Currency)" = 10000 ] || fail "Quit paid coins"
  fi
  return 0
}

headless_free_ride_ends_by_itself() {
  index="$("$DRIFT" scenes | awk -F'\t' '$2 == "NightFreeRide" { print $1 }')"
  out="$(timeout 120 "$DRIFT" --headless --profile "$profile" --scene "$index" --autopilot 2>&1)" || fail "exited $?"
  expect_contains "$out" "free ride: left after 100 s of driving"
  if total="$(pref TotalPoints 2>/dev/null)"; then fail "a free ride booked TotalPoints $total"; fi
  return 0
}

# Every car in the shop can drift: driven by the autopilot, each earns a star on the day track
# and scores on the night ride (a car that cannot be drifted would be money thrown away).
every_shipped_car_drifts() {
  day="$(day_track)"
  night="$("$DRIFT" scenes | awk -F'\t' '$2 == "NightFreeRide" { print $1 }')"
  cars="$(grep -c '"car":' "$DRIFT_ASSETS/data/PlayerCars.json")"
  [ "$cars" -ge 4 ] || fail "only $cars cars in the shop"
  for ((car = 0; car < cars; car++)); do
    rm -rf "$profile"
    "$DRIFT" prefs --profile "$profile" set SelectedPlayerCarIndex int "$car" >/dev/null || fail "setting car $car"
    out="$("$DRIFT" --headless --profile "$profile" --scene "$day" --autopilot 2>&1)" || fail "car $car: day race exited $?"
    grep -q '^result: .* stars [123] of 3' <<<"$out" || fail "car $car earned no star: $(grep '^result' <<<"$out")"
    # Its drifts are held long enough for the multiplier: at least three reach x2.
    [ "$(grep -cE '^drift: .* \| x([2-9]|10) ' <<<"$out")" -ge 3 ] || fail "car $car: fewer than three drifts reached x2"
    out="$("$DRIFT" --headless --profile "$profile" --scene "$night" --autopilot --seconds 60 2>&1)" || fail "car $car: night ride exited $?"
    total="$(grep -o '| total [0-9]*' <<<"$out" | tail -1 | awk '{ print $3 }')"
    # A minute of drifting at x2 and more (500 points a second at x1) makes several thousand.
    [ "${total:-0}" -gt 5000 ] || fail "car $car scored ${total:-nothing} in a minute of the night ride"
  done
}

# The autopilot on the day track, as a fair driver: it slides at 60 km/h or more on average,
# holds at least three drifts to x2 and one, a whole bend long, to x3, never x4 (that is for
# the best drifts, longer than a bend), and earns one or two stars (three are for a good driver).
autopilot_drifts_fast_enough_for_the_multiplier() {
  out="$("$DRIFT" --headless --profile "$profile" --scene "$(day_track)" --autopilot 2>&1)" || fail "the race exited $?"
  mean="$(grep '^sliding:' <<<"$out" | sed -E 's/.*mean ([0-9.]+) km.*/\1/')"
  awk -v m="${mean:-0}" 'BEGIN { exit !(m >= 60) }' || fail "mean speed while drifting ${mean:-none} km/h"
  [ "$(grep -cE '^drift: .* \| x([2-9]|10) ' <<<"$out")" -ge 3 ] || fail "fewer than three drifts reached x2"
  grep -qE '^drift: .* \| x3 ' <<<"$out" || fail "no drift reached x3: $(grep '^drift:' <<<"$out")"
  grep -qE '^drift: .* \| x([4-9]|10) ' <<<"$out" && fail "a fair driver's drift reached x4: $(grep '^drift:' <<<"$out")"
  grep -q '^result: .* stars [12] of 3' <<<"$out" || fail "$(grep '^result' <<<"$out")"
}

# A technique a player can do, on the coupe: full throttle, a lift and a pull of the handbrake
# into the night ride's first bend, counter-steer and the throttle held round it and a little
# more counter-steer down the next straight. It holds one unbroken drift for 8 s or more, above
# 50 km/h all the way, past x2; and so do the same inputs shifted a little (each line of the
# table: what is shifted, and the sed edit of the script that shifts it), which is what makes it
# a technique and not one lucky run. The figures are the game's own drift line.
simple_technique_holds_a_long_drift_on_the_night_ride() {
  index="$("$DRIFT" scenes | awk -F'\t' '$2 == "NightFreeRide" { print $1 }')"
  car="$(grep -o '"car": "templates/cars/[A-Za-z]*' "$DRIFT_ASSETS/data/PlayerCars.json" | grep -n 'Coupe$' | cut -d: -f1)"
  [ -n "$car" ] || fail "no coupe in the shop"
  "$DRIFT" prefs --profile "$profile" set SelectedPlayerCarIndex int "$((car - 1))" >/dev/null || fail "selecting the coupe"
  script="$(dirname "${BASH_SOURCE[0]}")/night_bend_drift.script"
  while IFS='|' read -r what edit; do
    sed -E "$edit" "$script" >"$work/shifted.script"
    out="$("$DRIFT" --headless --profile "$profile" --scene "$index" --script "$work/shifted.script" 2>&1)" ||
      fail "$what: exited $?: $out"
    drift="$(grep '^drift:' <<<"$out" | sort -t'|' -k3 -V | tail -1)"
    [ -n "$drift" ] || fail "$what: no drift was banked: $(grep '^race:' <<<"$out" | tail -5)"
    slid="$(sed -E 's/.*slid ([0-9.]+) s.*/\1/' <<<"$drift")"
    slowest="$(sed -E 's/.*slowest ([0-9]+) km.*/\1/' <<<"$drift")"
    awk -v s="$slid" -v v="$slowest" 'BEGIN { exit !(s >= 8 && v >= 50) }' ||
      fail "$what: the drift slid $slid s, slowest $slowest km/h (the script's timings may need tuning after a change of driving): $drift"
    grep -qE '\| x([2-9]|10) \|' <<<"$drift" || fail "$what: the drift did not reach x2: $drift"
  done <<'TABLE'
as written|s/^$//
handbrake pulled 0.03 s shorter|s/ 0\.52$/ 0.49/
handbrake pulled 0.03 s longer|s/ 0\.52$/ 0.55/
less counter-steer round the bend|s/^hold steer -0\.31 /hold steer -0.28 /
more counter-steer round the bend|s/^hold steer -0\.31 /hold steer -0.34 /
a little less throttle round the bend|s/^hold throttle 1 4\.2$/hold throttle 0.95 4.2/
more counter-steer down the straight|s/^hold steer -0\.88 /hold steer -0.94 /
TABLE
}

# R and the HUD's reset button both put a car that drove off the line back on the track.
reset_key_and_button_put_the_car_back() {
  index="$(day_track)"
  printf 'wait 4.5\nhold throttle 1 3\nhold steer 1 3\nwait 3\nkey R\nwait 0.5\nhold throttle 1 2\nhold steer -1 2\nwait 2\nclick HUD/GamePlayPanel/ResetButton\nwait 0.5\nquit\n' >"$work/reset.txt"
  out="$("$DRIFT" --headless --profile "$profile" --scene "$index" --script "$work/reset.txt" 2>&1)" || fail "exited $?: $out"
  [ "$(grep -c 'put back on the track' <<<"$out")" = 2 ] || fail "expected two resets: $out"
}

# The autopilot's drifts on the day track leave tyre smoke, in the colour stored for the car, and
# marks on the road: the screenshots taken mid-drift say how many of each they show. Set
# DRIFT_SHOTS to a folder to keep the pictures and look at them.
drifting_leaves_smoke_and_marks() {
  car="$(grep -o '"car": "templates/cars/[A-Za-z]*' "$DRIFT_ASSETS/data/PlayerCars.json" | head -1 | sed 's|.*/||')"
  [ -n "$car" ] || fail "no first car in the shop"
  "$DRIFT" prefs --profile "$profile" set "${car}_Veh_SmokeColor" string "0.95,0.2,0.15,1" >/dev/null || fail "storing the smoke colour"
  last=0
  for at in 11 12.5 14 20 22 26; do
    echo "wait $(awk -v a="$at" -v b="$last" 'BEGIN { print a - b }')"
    echo "screenshot $work/drift_$at.png"
    last=$at
  done >"$work/script.txt"
  echo quit >>"$work/script.txt"
  out="$("$DRIFT" --headless --profile "$profile" --scene "$(day_track)" --autopilot --script "$work/script.txt" 2>&1)" ||
    fail "the race exited $?: $out"
  shots="$(grep -E '^\[info\] screenshot .*drift_.*smoke particles' <<<"$out")"
  [ "$(wc -l <<<"$shots")" = 6 ] || fail "expected six screenshots: $out"
  # Mid-drift pictures show a cloud and a trail of rubber; the marks only ever add up.
  both="$(awk '{ for (i = 1; i <= NF; ++i) { if ($(i + 1) == "smoke") p = $i; if ($(i + 1) == "road-mark") m = $i }
                 if (p >= 40 && m >= 150) n++ } END { print n + 0 }' <<<"$shots")"
  [ "$both" -ge 2 ] || fail "fewer than two mid-drift pictures with smoke and marks: $shots"
  if [ -n "${DRIFT_SHOTS:-}" ]; then mkdir -p "$DRIFT_SHOTS" && cp "$work"/drift_*.png "$DRIFT_SHOTS"/; fi
}

# A full-throttle start spins the wheels, but the cloud stays small enough to see the car
# through: the pictures at and after GO count the smoke puffs (a drift shows 90 to 160).
launch_smoke_leaves_the_car_in_view() {
  printf 'hold throttle 1 6\nwait 4.3\nscreenshot %s\nwait 0.5\nscreenshot %s\nwait 0.7\nscreenshot %s\nquit\n' \
    "$work/go_0.3.png" "$work/go_0.8.png" "$work/go_1.5.png" >"$work/launch.txt"
  out="$("$DRIFT" --headless --profile "$profile" --scene "$(day_track)" --script "$work/launch.txt" 2>&1)" ||
    fail "the race exited $?: $out"
  shots="$(grep -E '^\[info\] screenshot .*go_.*smoke particles' <<<"$out")"
  [ "$(wc -l <<<"$shots")" = 3 ] || fail "expected three screenshots: $out"
  puffs="$(awk '{ for (i = 1; i <= NF; ++i) if ($(i + 1) == "smoke") print $i }' <<<"$shots" | tr '\n' ' ')"
  max="$(tr ' ' '\n' <<<"$puffs" | sort -n | tail -1)"
  [ "$max" -gt 0 ] || fail "a wheelspin start makes no smoke at all: $shots"
  [ "$max" -le 70 ] || fail "the launch cloud is too thick (puffs at 0.3, 0.8, 1.5 s after GO: $puffs)"
  if [ -n "${DRIFT_SHOTS:-}" ]; then mkdir -p "$DRIFT_SHOTS" && cp "$work"/go_*.png "$DRIFT_SHOTS"/; fi
}

case="${1:?case name}"
declare -F "$case" >/dev/null || fail "no case $case"
"$case"
