#!/usr/bin/env bash
# End-to-end cases of the race HUD on the day track: hud.sh CASE. Needs DRIFT (the binary) and
# DRIFT_ASSETS. The runs are headless with a fixed frame time, so the autopilot's race comes
# out the same every time.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
scene_index() { "$DRIFT" scenes | awk -F'\t' -v name="$1" '$2 == name { print $1 }'; }
day_track="$(scene_index DayTrack)"
[ -n "$day_track" ] || fail "no DayTrack in the build order"

# Seconds of game time from the start of the scene to the finish of a timed race.
race_length() {
  python3 - "$DRIFT_ASSETS/scenes/DayTrack.json" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
def managers(objects):
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "Vexa_GameplayManager":
                yield c
        yield from managers(o.get("children", []))
race = next(managers(scene["objects"]))
print(race.get("countDown", 0) + race.get("targetTime", 100))
PY
}

results_page_shows_stars_and_best_scores() {
  # A first run tells what the autopilot's race earns; a second, on a fresh profile, looks at
  # the results page of the same race.
  out="$("$DRIFT" --headless --profile "$work/first" --scene "$day_track" --autopilot 2>&1)" || fail "race exited $?: $out"
  result="$(grep '^result:' <<<"$out")" || fail "no result line in: $out"
  stars=$(sed -E 's/.*stars ([0-3]) of 3.*/\1/' <<<"$result")
  read -r best1 best2 best3 < <(sed -E 's/.*best scores ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3/' <<<"$result")
  [ -n "$best3" ] || fail "cannot read the best scores from: $result"
  # Long enough after the finish for every panel to have slid in and the coins to be counted.
  at=$(python3 -c "print($(race_length) + 2.5)")
  {
    echo "wait $at"
    echo "expect-active HUD/GameOverPanel true"
    echo "expect-active HUD/GamePlayPanel false"
    for i in 1 2 3; do
      echo "expect-active HUD/GameOverPanel/Card/StarsPanel/Slot$i/Star$i $([ "$i" -le "$stars" ] && echo true || echo false)"
    done
    echo "expect-text HUD/GameOverPanel/Card/ScoresPanel/BestScore1 1st High Score: $best1"
    echo "expect-text HUD/GameOverPanel/Card/ScoresPanel/BestScore2 2nd High Score: $best2"
    echo "expect-text HUD/GameOverPanel/Card/ScoresPanel/BestScore3 3rd High Score: $best3"
    # A fresh profile's only race is its best: the player's own score is the first of the list.
    echo "expect-text HUD/GameOverPanel/Card/YourScore/Score $best1"
    echo "expect-active HUD/GameOverPanel/Card/YourScore/NewBest $([ "$best1" -gt 0 ] && echo true || echo false)"
    echo "screenshot $work/results.png"
    echo "click HUD/GameOverPanel/Card/Buttons/Replay"
    echo "wait 0.1"
    echo "expect-active HUD/ReplayPanel true"
    echo "expect-active HUD/GameOverPanel false"
    echo "quit"
  } >"$work/results.txt"
  out="$("$DRIFT" --headless --profile "$work/second" --scene "$day_track" --autopilot --script "$work/results.txt" 2>&1)" ||
    fail "the results page is not as the race said: $out"
  [ -s "$work/results.png" ] || fail "the script did not reach the results page: $out"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work/results.png" "$DRIFT_E2E_KEEP/hud-results.png"; fi
  return 0
}

escape_and_pause_button_open_the_pause_panel() {
  # The pause button and Resume reach the race manager from inside the HUD template; the
  # skip-intro switch stores the choice for the next race.
  cat >"$work/pause.txt" <<'S'
wait 8
expect-active HUD/OptionsPanel false
key Escape
wait 0.5
expect-active HUD/OptionsPanel true
expect-text HUD/OptionsPanel/Card/Title PAUSED
expect-active HUD/OptionsPanel/Card/SkipIntro true
expect-active HUD/OptionsPanel/Card/Finish false
expect-text HUD/GamePlayPanel/Time/Caption TIME
key Escape
wait 0.2
expect-active HUD/OptionsPanel false
click HUD/GamePlayPanel/PauseButton
wait 0.2
expect-active HUD/OptionsPanel true
click HUD/OptionsPanel/Card/SkipIntro
wait 0.2
click HUD/OptionsPanel/Card/Resume
wait 0.2
expect-active HUD/OptionsPanel false
screenshot PAUSE_SHOT
quit
S
  sed -i "s#PAUSE_SHOT#$work/pause.png#" "$work/pause.txt"
  out="$("$DRIFT" --headless --profile "$work/profile" --scene "$day_track" --autopilot --script "$work/pause.txt" 2>&1)" ||
    fail "the pause panel did not follow: $out"
  [ -s "$work/pause.png" ] || fail "the script did not run to its end: $out"
  [ "$("$DRIFT" prefs --profile "$work/profile" get SkipIntro)" = 1 ] || fail "the skip-intro switch was not stored"
}

countdown_counts_three_two_one_go() {
  # The day track's intro lasts four seconds: nothing for the first, then 3, 2, 1 a second
  # each, GO! as the car is handed over, and nothing again a second later. A skipped intro
  # still says GO!.
  cat >"$work/countdown.txt" <<S
wait 0.9
expect-active Countdown/Number false
wait 0.4
expect-text Countdown/Number 3
screenshot $work/countdown3.png
wait 1
expect-text Countdown/Number 2
wait 1
expect-text Countdown/Number 1
expect-active HUD/GamePlayPanel false
wait 1
expect-text Countdown/Number GO!
expect-active HUD/GamePlayPanel true
screenshot $work/countdown-go.png
wait 1.2
expect-active Countdown/Number false
quit
S
  out="$("$DRIFT" --headless --profile "$work/profile" --scene "$day_track" --script "$work/countdown.txt" 2>&1)" ||
    fail "the countdown is not as it should be: $out"
  [ -s "$work/countdown-go.png" ] || fail "the script did not reach GO!: $out"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work"/countdown*.png "$DRIFT_E2E_KEEP/"; fi
  "$DRIFT" prefs --profile "$work/skip" set SkipIntro int 1 >/dev/null || fail "cannot store SkipIntro"
  printf 'wait 0.3\nexpect-text Countdown/Number GO!\nquit\n' >"$work/skip.txt"
  out="$("$DRIFT" --headless --profile "$work/skip" --scene "$day_track" --script "$work/skip.txt" 2>&1)" ||
    fail "a skipped intro does not say GO!: $out"
  return 0
}

keyboard_moves_the_focus_and_presses_the_focused_button() {
  # No pointer at all: the arrows move a focus over the pause card, Return presses what has
  # it. The first arrow shows the focus on the topmost control (Resume); Down twice reaches
  # Quit, Up twice comes back to Resume, which Return presses. Opened again by a player on the
  # keys, the card has its first control focused at once: Down twice is Quit, to the menu.
  menu="$(scene_index MainMenu)"
  cat >"$work/keys.txt" <<S
wait 6
key Escape
wait 0.3
expect-active HUD/OptionsPanel true
key Down
wait 0.1
key Down
wait 0.1
key Down
wait 0.1
screenshot $work/focus-quit.png
key Up
wait 0.1
key Up
wait 0.1
key Return
wait 0.3
expect-active HUD/OptionsPanel false
key Escape
wait 0.3
key Down
wait 0.1
key Down
wait 0.1
key Return
wait 1
expect-active MenuCanvas true
quit
S
  out="$("$DRIFT" --headless --profile "$work/profile" --scene "$day_track" --script "$work/keys.txt" 2>&1)" ||
    fail "the pause card does not follow the keys: $out"
  [ -s "$work/focus-quit.png" ] || fail "no screenshot of the focus: $out"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work/focus-quit.png" "$DRIFT_E2E_KEEP/"; fi
  # In the main menu: Right from the first button reaches Race, Return opens the track list,
  # Escape (Cancel) goes back.
  cat >"$work/menu.txt" <<S
wait 1
key Right
wait 0.1
key Right
wait 0.1
key Return
wait 0.5
expect-active MenuCanvas/SceneSelectMenu true
screenshot $work/focus-menu.png
key Escape
wait 0.5
expect-active MenuCanvas/SceneSelectMenu false
quit
S
  out="$("$DRIFT" --headless --profile "$work/menu" --scene "$menu" --script "$work/menu.txt" 2>&1)" ||
    fail "the main menu does not follow the keys: $out"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work/focus-menu.png" "$DRIFT_E2E_KEEP/"; fi
  return 0
}

help_page_pauses_the_race_and_escape_closes_it() {
  # F1 two seconds into the race holds it for six seconds without the pause card; Escape over
  # the page closes it and the race runs on.
  cat >"$work/help.txt" <<S
wait 6
key F1
wait 0.5
expect-active DrivingHelp true
expect-active HUD/OptionsPanel false
screenshot $work/help.png
wait 5.5
key Escape
wait 0.5
expect-active DrivingHelp false
expect-active HUD/OptionsPanel false
wait 2.5
quit
S
  out="$("$DRIFT" --headless --profile "$work/profile" --scene "$day_track" --script "$work/help.txt" 2>&1)" ||
    fail "the help page and the race: $out"
  left="$(grep -o 'time left [0-9.]*' <<<"$out" | tail -1 | awk '{ print $3 }')"
  # 4 s of intro, 2 s of racing, 6 s held, 3 s more: about 95 s left, not 89.
  awk -v t="$left" 'BEGIN { exit !(t >= 94 && t <= 96.5) }' || fail "time left $left: the help page did not hold the race"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work/help.png" "$DRIFT_E2E_KEEP/"; fi
  return 0
}

on_screen_controls_show_their_icons_and_the_menu_footer_names_them() {
  # With --mobile-controls the race shows the pedals and arrows (their captions are what a
  # player reads); under the pause card they fade and let it be used; the menu's footer talks
  # about touching, not keys.
  menu="$(scene_index MainMenu)"
  cat >"$work/touch.txt" <<S
wait 6
expect-active MobileControls/TouchButtons/Gas true
expect-text MobileControls/TouchButtons/Gas/Caption GAS
expect-text MobileControls/TouchButtons/Brake/Caption BRAKE
expect-text MobileControls/TouchButtons/Handbrake/Caption HANDBRAKE
expect-active MobileControls/TouchButtons/Left true
screenshot $work/touch-race.png
click HUD/GamePlayPanel/PauseButton
wait 0.3
expect-active HUD/OptionsPanel true
screenshot $work/touch-paused.png
click HUD/OptionsPanel/Card/Resume
wait 0.3
expect-active HUD/OptionsPanel false
quit
S
  out="$("$DRIFT" --headless --mobile-controls --profile "$work/touch" --scene "$day_track" --script "$work/touch.txt" 2>&1)" ||
    fail "the on-screen controls: $out"
  printf 'wait 0.5\nexpect-text MenuCanvas/Footer %s\nscreenshot %s\nquit\n' \
    "Drag the showroom to look around  -  Tap to choose  -  In a race: pedals on the right, steering on the left, II to pause" \
    "$work/touch-menu.png" >"$work/footer.txt"
  out="$("$DRIFT" --headless --mobile-controls --profile "$work/touch" --scene "$menu" --script "$work/footer.txt" 2>&1)" ||
    fail "the footer with on-screen controls: $out"
  printf 'wait 0.5\nexpect-text MenuCanvas/Footer %s\nquit\n' \
    "Drag the showroom to look around  -  Arrows/WASD drive  -  Space handbrake  -  Esc pause" >"$work/footer-keys.txt"
  out="$("$DRIFT" --headless --profile "$work/keys" --scene "$menu" --script "$work/footer-keys.txt" 2>&1)" ||
    fail "the footer with the keyboard: $out"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work"/touch-*.png "$DRIFT_E2E_KEEP/"; fi
  return 0
}

"$1"
