#!/usr/bin/env bash
# End-to-end cases of recorded runs in the drift executable: replays_e2e.sh CASE. Needs DRIFT
# (the binary) and DRIFT_ASSETS.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
golden="$here/tests/replays/mission.rec"
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_contains() { grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in: $(grep -v '^race:\|^pose:' <<<"$1" | tail -8)"; }
scene_index() { "$DRIFT" scenes | awk -F'\t' -v n="$1" '$2 == n { print $1 }'; }

# A cut or changed file is refused with its name and the fault, and nothing is played.
damaged_recording_is_refused_naming_it() {
  head -c 3000 "$golden" >"$work/cut.rec"
  out="$("$DRIFT" --play-inputs "$work/cut.rec" 2>&1)" && fail "a cut file was played"
  expect_contains "$out" "$work/cut.rec: damaged input recording"
  cp "$golden" "$work/changed.rec"
  printf '\x7f' | dd of="$work/changed.rec" bs=1 seek=2000 conv=notrunc status=none
  out="$("$DRIFT" --play-inputs "$work/changed.rec" 2>&1)" && fail "a changed file was played"
  expect_contains "$out" "$work/changed.rec: damaged input recording: its checksum does not match"
  grep -q '^mission:\|^pose:' <<<"$out" && fail "a damaged file was played: $out"
  out="$("$DRIFT" --play-inputs "$DRIFT_ASSETS/build.json" 2>&1)" && fail "a JSON file was played"
  expect_contains "$out" "build.json: not an input recording of this game"
}

# Content that drives differently (a car's data) refuses the file by name before anything runs.
other_content_is_refused_naming_the_file() {
  cp -r "$DRIFT_ASSETS" "$work/assets"
  echo >>"$work/assets/data/PlayerCars.json"
  out="$("$DRIFT" --assets "$work/assets" --play-inputs "$golden" 2>&1)" && fail "played on other content"
  expect_contains "$out" "cannot be played on this build: it was recorded with other content: data/PlayerCars.json differ"
  grep -q '^mission:' <<<"$out" && fail "the mission ran: $out"
  return 0
}

# A playback starts from the recorded profile in memory: the player's profile is not opened,
# so no coins or scores of the replayed run reach it.
playback_leaves_the_profile_alone() {
  out="$(XDG_DATA_HOME="$work/data" "$DRIFT" --play-inputs "$golden" 2>&1)" || fail "playback exited $?: $out"
  expect_contains "$out" 'mission: won "Mission01"'
  [ -e "$work/data/drift/prefs.db" ] && fail "the playback opened the default profile"
  out="$("$DRIFT" --profile "$work/given" --play-inputs "$golden" 2>&1)" || fail "playback exited $?"
  [ -e "$work/given/prefs.db" ] && fail "the playback opened the given profile"
  return 0
}

# An autopilot race and a scripted pause are recorded and play back second by second.
autopilot_and_pause_play_back_as_recorded() {
  printf 'wait 7\nkey Escape\nwait 2\nkey Escape\nautopilot on\nwait 8\nautopilot off\nwait 2\nquit\n' >"$work/s.txt"
  out="$("$DRIFT" --headless --profile "$work/p" --scene "$(scene_index DayTrack)" --script "$work/s.txt" \
    --record-inputs "$work/run.rec" 2>&1)" || fail "recording exited $?: $(tail -3 <<<"$out")"
  expect_contains "$out" "inputs recorded: $work/run.rec"
  recorded="$(grep '^pose:' <<<"$out")"
  out="$("$DRIFT" --play-inputs "$work/run.rec" 2>&1)" || fail "playback exited $?: $(grep '^drift:' <<<"$out")"
  expect_contains "$out" "replay: $work/run.rec played as recorded"
  [ "$(grep -c 'Paused' <<<"$out")" = 2 ] || fail "the pause was not played back"
  [ "$(grep '^pose:' <<<"$out")" = "$recorded" ] || fail "the pose lines differ from the recording's"
}

# Two day races in one run: the first is kept as the ghost in the profile folder, the second
# shows it ahead of the player's car, and the pause panel's switch hides it and is remembered.
# The kept file is a recording of its own that plays back as raced.
second_race_shows_the_ghost_of_the_first() {
  cat >"$work/ghost.txt" <<SCRIPT
wait 4
hold throttle 1 3
wait 3
hold steer 0.3 1
hold throttle 0.6 1
wait 99
expect-active HUD/GameOverPanel true
click HUD/GameOverPanel/Card/Buttons/Restart
wait 7
screenshot $work/ghost.png
key Escape
wait 0.2
expect-active HUD/OptionsPanel/Card/Ghost true
expect-value HUD/OptionsPanel/Card/Ghost true
screenshot $work/pause.png
click HUD/OptionsPanel/Card/Ghost
expect-value HUD/OptionsPanel/Card/Ghost false
key Escape
wait 0.5
screenshot $work/hidden.png
quit
SCRIPT
  out="$("$DRIFT" --headless --profile "$work/p" --scene "$(scene_index DayTrack)" --script "$work/ghost.txt" 2>&1)" ||
    fail "the two races exited $?: $(grep '^drift:' <<<"$out")"
  expect_contains "$out" "ghost: this race's 0 points are the best on DayTrack; kept in $work/p/ghosts/DayTrack.rec"
  for shot in ghost pause hidden; do [ -s "$work/$shot.png" ] || fail "no $shot.png"; done
  [ "$("$DRIFT" prefs --profile "$work/p" get ShowGhost)" = 0 ] || fail "the switch was not remembered"
  "$DRIFT" prefs --profile "$work/p" list | grep -q 'DayTrack.rec' && fail "the ghost went into the preferences store"
  out="$("$DRIFT" --play-inputs "$work/p/ghosts/DayTrack.rec" 2>&1)" || fail "the ghost does not play: $(grep '^drift:' <<<"$out")"
  expect_contains "$out" "played as recorded"
  [ -n "${DRIFT_E2E_SHOTS:-}" ] && cp "$work"/{ghost,pause,hidden}.png "$DRIFT_E2E_SHOTS"/
  return 0
}

# A ghost kept from a race reached through the menu, after another race, and driven by the
# autopilot the script switched on there, plays back as raced: the track drives as it does when
# the game starts on it, and the script's commands are in the ghost's recording too.
ghost_kept_after_the_menu_plays_back_as_raced() {
  cat >"$work/menu.txt" <<SCRIPT
wait 0.3
click MenuCanvas/TopBar/Nav/RaceButton
wait 0.2
click MenuCanvas/SceneSelectMenu/Panel/Scenes/DayTrackButton
wait 5
hold throttle 1 3
wait 3
hold steer 0.3 1
hold throttle 0.6 1
wait 99
expect-active HUD/GameOverPanel true
click HUD/GameOverPanel/Card/Buttons/Quit
wait 1
click MenuCanvas/TopBar/Nav/RaceButton
wait 0.2
click MenuCanvas/SceneSelectMenu/Panel/Scenes/DayTrackButton
wait 0.5
autopilot on
wait 106
expect-active HUD/GameOverPanel true
quit
SCRIPT
  out="$("$DRIFT" --headless --profile "$work/p" --script "$work/menu.txt" 2>&1)" ||
    fail "the run exited $?: $(grep '^drift:' <<<"$out")"
  score="$(grep -o "ghost: this race's [0-9.]* points" <<<"$out" | tail -1 | grep -o '[0-9.]*')"
  [ -n "$score" ] && [ "${score%%.*}" -gt 0 ] || fail "the autopilot's race was not kept: $(grep ghost: <<<"$out")"
  out="$("$DRIFT" --play-inputs "$work/p/ghosts/DayTrack.rec" 2>&1)" ||
    fail "the ghost does not play as raced: $(grep '^drift:' <<<"$out")"
  expect_contains "$out" "played as recorded"
  expect_contains "$out" "race finished: score $score"
}

# A damaged ghost file is ignored with a line in the log; the race runs and keeps a new ghost.
damaged_ghost_is_ignored_with_a_log_line() {
  mkdir -p "$work/p/ghosts"
  printf 'DRIFTINP\x02\x00\x00\x00 a ghost cut short' >"$work/p/ghosts/DayTrack.rec"
  out="$("$DRIFT" --headless --profile "$work/p" --scene "$(scene_index DayTrack)" 2>&1)" || fail "the race exited $?"
  expect_contains "$out" "ghost: $work/p/ghosts/DayTrack.rec is ignored ($work/p/ghosts/DayTrack.rec: damaged input recording"
  expect_contains "$out" "result: score"
  expect_contains "$out" "kept in $work/p/ghosts/DayTrack.rec"
  "$DRIFT" --play-inputs "$work/p/ghosts/DayTrack.rec" >/dev/null 2>&1 || fail "the new ghost does not play back"
}

"$1"
