#!/usr/bin/env bash
# End-to-end cases of the mission levels in the drift executable: missions_e2e.sh CASE. Needs
# DRIFT (the binary) and DRIFT_ASSETS. Scenes are found by name; the runs are headless with a
# fixed frame time, so each comes out the same every time.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
scene_index() { "$DRIFT" scenes | awk -F'\t' -v n="$1" '$2 == n { print $1 }'; }
missions() { "$DRIFT" scenes | awk -F'\t' '$3 == "mission" { print $2 }'; }
pref() { "$DRIFT" prefs --profile "$1" get "$2" 2>/dev/null; }
setting() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$DRIFT_ASSETS/data/Settings.json" "$1"; }
# Plays SCRIPT on the scene NAME with a fresh profile DIR (more options may follow); prints the output.
play() {
  local name="$1" profile="$2" script="$3"
  shift 3
  local index
  index="$(scene_index "$name")"
  [ -n "$index" ] || fail "no $name in the build order"
  "$DRIFT" --headless --profile "$profile" --scene "$index" --script "$script" "$@" 2>&1
}
script() { printf '%s\n' "$@" >"$work/script.txt"; echo "$work/script.txt"; }
start_button="click UI/StartPanel/Card/Start"

# Every mission is won by the autopilot along the line the level carries: the win panel shows,
# the HUD is gone, the next level is open and the level's prize is in the wallet.
every_mission_is_won_by_the_autopilot() {
  local coins diamonds count=0
  coins="$(setting startCurrency)"
  diamonds="$(setting startDiamonds)"
  declare -A prize_coins=([Mission03]=250 [Mission08]=1000) prize_diamonds=([Mission08]=10)
  for name in $(missions); do
    count=$((count + 1))
    profile="$work/$name"
    out="$(play "$name" "$profile" "$(script 'wait 70' 'expect-active UI/WinPanel true' 'expect-active UI/HUD false' quit)" \
      --autopilot)" || fail "$name: $(tail -3 <<<"$out")"
    grep -q "^mission: won \"$name\"" <<<"$out" || fail "$name: no win reported"
    [ "$(pref "$profile" levels)" = "$(($(scene_index "$name") + 1))" ] || fail "$name: levels $(pref "$profile" levels)"
    [ "$(pref "$profile" Currency || echo "$coins")" = "$((coins + ${prize_coins[$name]:-0}))" ] ||
      fail "$name: coins $(pref "$profile" Currency)"
    [ "$(pref "$profile" Diamond || echo "$diamonds")" = "$((diamonds + ${prize_diamonds[$name]:-0}))" ] ||
      fail "$name: diamonds $(pref "$profile" Diamond)"
  done
  [ "$count" -ge 8 ] || fail "only $count missions in the build"
}

# Lost on purpose, one way each: the obstacle, the pit (after pushing a ball in), the clock.
# The lose panel shows, the HUD is gone and nothing is unlocked.
missions_are_lost_by_obstacle_pit_and_clock() {
  for case in "Mission05 CrashPanel hold throttle 1 6" "Mission06 FallPanel hold throttle 1 9" "Mission04 TimeUpPanel"; do
    read -r name panel hold <<<"$case"
    profile="$work/lost-$name"
    out="$(play "$name" "$profile" "$(script "$start_button" "$hold" 'wait 45' \
      "expect-active UI/$panel true" 'expect-active UI/HUD false' 'expect-active UI/WinPanel false' quit)")" ||
      fail "$name: $(tail -3 <<<"$out")"
    grep -q "^mission: lost \"$name\"" <<<"$out" || fail "$name: no loss reported"
    [ -z "$(pref "$profile" levels)" ] || fail "$name: a lost level stored levels $(pref "$profile" levels)"
  done
  grep -q "the time is up" <<<"$out" || fail "the clock did not run out"
}

# The clock stands still while the pause panel shows and runs on after Resume.
pause_stops_the_countdown() {
  out="$(play Mission04 "$work/pause" "$(script "$start_button" 'wait 2.5' 'expect-text UI/HUD/Clock/Time 00 : 37' \
    'click UI/HUD/PauseButton' 'expect-active UI/PausePanel true' 'wait 10' 'expect-text UI/HUD/Clock/Time 00 : 37' \
    'click UI/PausePanel/Card/Resume' 'wait 1' 'expect-text UI/HUD/Clock/Time 00 : 36' \
    'expect-active UI/PausePanel false' quit)")" || fail "$(tail -3 <<<"$out")"
}

# Restart from the pause panel loads the level afresh: laps and clock at their scene values,
# and time running again.
restart_resets_laps_and_clock() {
  out="$(play Mission08 "$work/restart" "$(script 'wait 30' 'expect-text UI/HUD/Laps/Count 2/2' \
    'click UI/HUD/PauseButton' 'click UI/PausePanel/Card/Restart' 'wait 0.01' \
    'expect-text UI/HUD/Laps/Count 1/2' 'expect-text UI/HUD/Clock/Time 01 : 20' 'expect-active UI/PausePanel false' \
    'wait 2' 'expect-text UI/HUD/Clock/Time 01 : 17' quit)" --autopilot)" || fail "$(tail -3 <<<"$out")"
}

# Next after a win opens the following mission; after the last one it leads to the level select.
next_leads_on_and_the_last_to_the_level_select() {
  out="$(play Mission01 "$work/next" "$(script 'wait 20' 'click UI/WinPanel/Card/Buttons/Next' 'wait 0.1' \
    'expect-text UI/HUD/Objective/Level MISSION 2  ·  TIGHT SPOT' quit)" --autopilot)" || fail "$(tail -3 <<<"$out")"
  out="$(play Mission08 "$work/last" "$(script 'wait 60' 'click UI/WinPanel/Card/Buttons/Next' 'wait 0.1' \
    'expect-active Canvas/Levels true' 'expect-active Canvas/Levels/Level8/Locked false' quit)" --autopilot)" ||
    fail "$(tail -3 <<<"$out")"
}

# The level select opens the levels won so far, shows the others locked, and plays an open one.
level_select_opens_won_levels() {
  profile="$work/select"
  out="$(play LevelSelect "$profile" "$(script 'wait 0.1' 'expect-active Canvas/Levels/Level1/Locked false' \
    'expect-active Canvas/Levels/Level2/Locked true' quit)")" || fail "fresh: $(tail -3 <<<"$out")"
  [ -z "$(pref "$profile" levels)" ] || fail "the screen wrote levels"
  "$DRIFT" prefs --profile "$profile" set levels int 3 >/dev/null || fail "set levels"
  out="$(play LevelSelect "$profile" "$(script 'wait 0.1' 'expect-active Canvas/Levels/Level3/Locked false' \
    'expect-active Canvas/Levels/Level4/Locked true' 'screenshot '"$work/select.png" 'click Canvas/Levels/Level3' \
    'wait 0.1' 'expect-text UI/HUD/Objective/Level MISSION 3  ·  THREE LAPS' 'expect-active UI/StartPanel true' quit)")" ||
    fail "levels 3: $(tail -3 <<<"$out")"
  out="$(play LevelSelect "$profile" "$(script 'wait 0.1' 'click Canvas/Levels/Level4' quit)")" &&
    fail "a locked level could be clicked"
  out="$(play LevelSelect "$profile" "$(script 'wait 0.1' 'click Canvas/Back' 'wait 0.1' 'expect-active MenuCanvas true' \
    quit)")" || fail "Back did not lead to the main menu: $(tail -3 <<<"$out")"
}

# The car chosen in the garage drives the mission; a stored index the car list does not have
# falls back to car 0. Left alone, a headless mission ends by itself after its outcome.
mission_drives_the_selected_car() {
  read -r first third <<<"$(python3 - "$DRIFT_ASSETS" <<'PY'
import json, sys
cars = json.load(open(sys.argv[1] + "/data/PlayerCars.json"))["playerCars"]
names = [json.load(open(sys.argv[1] + "/" + c["car"]))["object"]["name"] for c in cars]
print(names[0], names[2])
PY
)"
  for case in "2 $third" "99 $first"; do
    read -r index car <<<"$case"
    profile="$work/car$index"
    "$DRIFT" prefs --profile "$profile" set SelectedPlayerCarIndex int "$index" >/dev/null || fail "set car"
    out="$(timeout 60 "$DRIFT" --headless --profile "$profile" --scene "$(scene_index Mission01)" --autopilot 2>&1)" ||
      fail "index $index: exited $?"
    grep -q "Spawning player: $car\$" <<<"$out" || fail "index $index: not $car: $(grep Spawning <<<"$out")"
    grep -q '^mission: won "Mission01"' <<<"$out" || fail "index $index: not won"
  done
  grep -q "SelectedPlayerCarIndex 99 is not one of" <<<"$out" || fail "no warning for the stale index"
}

# Escape does what the HUD's pause button does and, over the pause card, what Resume does;
# over the briefing, which covers the HUD, it does nothing.
escape_pauses_and_resumes_a_mission() {
  out="$(play Mission04 "$work/escape" "$(script 'key Escape' 'wait 0.2' 'expect-active UI/PausePanel false' \
    'expect-active UI/StartPanel true' "$start_button" 'wait 2.5' 'expect-text UI/HUD/Clock/Time 00 : 37' \
    'key Escape' 'wait 0.2' 'expect-active UI/PausePanel true' 'wait 10' 'expect-text UI/HUD/Clock/Time 00 : 37' \
    'key Escape' 'wait 1' 'expect-active UI/PausePanel false' 'expect-text UI/HUD/Clock/Time 00 : 36' quit)")" ||
    fail "$(tail -3 <<<"$out")"
}

# A lost mission offers NEXT beside TRY AGAIN and MENU once the next mission is open (won
# before), and only then; NEXT leads on to it.
lose_panel_offers_next_once_the_next_level_is_open() {
  local card=UI/TimeUpPanel/Card
  out="$(play Mission04 "$work/closed" "$(script "$start_button" 'wait 45' "expect-active $card true" \
    "expect-active $card/Buttons true" "expect-active $card/ButtonsWithNext false" quit)")" ||
    fail "next level closed: $(tail -3 <<<"$out")"
  "$DRIFT" prefs --profile "$work/open" set levels int 5 >/dev/null || fail "cannot seed levels"
  out="$(play Mission04 "$work/open" "$(script "$start_button" 'wait 45' "expect-active $card/ButtonsWithNext true" \
    "expect-active $card/Buttons false" "click $card/ButtonsWithNext/Next" 'wait 0.1' \
    'expect-text UI/HUD/Objective/Level MISSION 5  ·  SLALOM' 'expect-active UI/StartPanel true' quit)")" ||
    fail "next level open: $(tail -3 <<<"$out")"
}

"$@"
