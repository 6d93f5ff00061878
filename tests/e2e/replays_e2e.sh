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
expect_contains() { grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in: $1"; }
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

"$1"
