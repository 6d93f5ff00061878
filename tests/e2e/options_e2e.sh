#!/usr/bin/env bash
# End-to-end cases of the options, the start-up services and finding the content:
# options_e2e.sh CASE. Needs DRIFT (the binary) and DRIFT_ASSETS. Scripts click the real main
# menu as a player would.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_contains() { grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in the output"; }
pref() { "$DRIFT" prefs --profile "$profile" get "$1" 2>/dev/null; }
expect_pref() { [ "$(pref "$1")" = "$2" ] || fail "$1 is \"$(pref "$1")\", expected \"$2\""; }
# A slider's value lands where the click was, within a thousandth.
expect_pref_near() {
  awk -v a="$(pref "$1")" -v b="$2" 'BEGIN { d = a - b; exit !(a != "" && d < 0.001 && d > -0.001) }' ||
    fail "$1 is \"$(pref "$1")\", expected about $2"
}
scene_index() { "$DRIFT" scenes | awk -F'\t' -v n="$1" '$2 == n { print $1 }'; }
run_script() {  # FILE [drift options...]
  local script="$1"
  shift
  out="$("$DRIFT" --headless --profile "$profile" --scene "$(scene_index MainMenu)" --script "$script" "$@" 2>&1)" ||
    fail "the script failed: $out"
}

PAGE=MenuCanvas/OptionsMenu/Panel/OptionsSlot

# Every controller type and quality level chosen by clicking, the sliders moved, the panel
# left and opened again: it shows the choices, the profile holds them, and a race started
# afterwards runs with them, its on-screen controls of the chosen kind.
options_are_chosen_by_clicking_and_a_race_uses_them() {
  cat >"$work/options.txt" <<S
wait 0.3
click MenuCanvas/Consent/Question/Deny
click MenuCanvas/TopBar/Nav/OptionsButton
wait 0.1
expect-value $PAGE/Controls/Touchscreen true
expect-value $PAGE/Quality/High true
expect-value $PAGE/DrawDistance 300
click $PAGE/Controls/Accelerometer
expect-value $PAGE/Controls/Touchscreen false
expect-value $PAGE/Controls/Accelerometer true
click $PAGE/Controls/SteeringWheel
expect-value $PAGE/Controls/Accelerometer false
click $PAGE/Controls/Touchscreen
expect-value $PAGE/Controls/SteeringWheel false
click $PAGE/Controls/Joystick
# the chosen one clicked again only switches off; clicked once more it is chosen again
click $PAGE/Controls/Joystick
expect-value $PAGE/Controls/Joystick false
click $PAGE/Controls/Joystick
click $PAGE/Quality/Medium
expect-value $PAGE/Quality/High false
click $PAGE/Quality/High
click $PAGE/Quality/Low
expect-value $PAGE/Quality/Medium false
expect-value $PAGE/Quality/High false
click $PAGE/DrawDistance 0.3895 0.5
click $PAGE/MasterVolume 0.6 0.5
click $PAGE/MusicVolume 0.4 0.5
click $PAGE/Shadows
click $PAGE/Bloom
wait 0.1
screenshot $work/options.png
click MenuCanvas/OptionsMenu/Panel/BackButton
wait 0.1
click MenuCanvas/TopBar/Nav/OptionsButton
wait 0.1
expect-value $PAGE/Controls/Joystick true
expect-value $PAGE/Controls/Touchscreen false
expect-value $PAGE/Quality/Low true
expect-value $PAGE/Quality/High false
expect-value $PAGE/DrawDistance 450
expect-value $PAGE/MasterVolume 0.6
expect-value $PAGE/MusicVolume 0.4
expect-value $PAGE/Shadows true
click MenuCanvas/TopBar/Nav/RaceButton
wait 0.1
click MenuCanvas/SceneSelectMenu/Panel/Scenes/DayTrackButton
wait 8
expect-active MobileControls/Joystick true
screenshot $work/race_low.png
quit
S
  run_script "$work/options.txt" --mobile-controls
  expect_pref ControllerType 3
  expect_pref DrawDistance 450
  expect_pref_near MasterVolume 0.6
  expect_pref_near MusicVolume 0.4
  expect_pref Shadows 1
  expect_pref Bloom 1
  expect_pref AdsConsent 2
  [ -z "$(pref QualityLevel)" ] || fail "the quality level is not a stored option"
  # The menu applied the defaults; the race applies the choices.
  [ "$(grep -c '^\[info\] options:' <<<"$out")" = 2 ] || fail "expected the menu's and the race's applier lines"
  expect_contains "$out" "options: quality 0 (Low), draw distance 450, master volume 0.6, music volume 0.2"
  expect_contains "$out" "attribution: opted out"
  [ -s "$work/options.png" ] && [ -s "$work/race_low.png" ] || fail "no screenshots"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work"/*.png "$DRIFT_E2E_KEEP"/; fi

  # The next run remembers the controller type, and so do its on-screen controls.
  printf 'wait 6\nexpect-active MobileControls/Joystick true\nquit\n' >"$work/race.txt"
  out="$("$DRIFT" --headless --profile "$profile" --scene "$(scene_index DayTrack)" --mobile-controls \
    --script "$work/race.txt" 2>&1)" || fail "the second run failed: $out"
  # A race started on its own has no music manager of its own: only the menu brings one.
  expect_contains "$out" "options: quality 2 (High), draw distance 450, master volume 0.6,"
}

# The race's pause panel has its own volume slider with its own key.
pause_panel_volume_slider_keeps_its_own_key() {
  cat >"$work/pause.txt" <<S
wait 6
key Escape
wait 0.2
expect-value HUD/OptionsPanel/Card/Volume 1
click HUD/OptionsPanel/Card/Volume 0.25 0.5
expect-value HUD/OptionsPanel/Card/Volume 0.25
quit
S
  out="$("$DRIFT" --headless --profile "$profile" --scene "$(scene_index DayTrack)" --script "$work/pause.txt" 2>&1)" ||
    fail "the script failed: $out"
  expect_pref_near GameVolume 0.25
  [ -z "$(pref MasterVolume)" ] || fail "the pause slider wrote MasterVolume"
}

# The consent question is asked once; the answer starts attribution and is remembered.
consent_is_asked_once_and_remembered() {
  printf 'wait 0.3\nexpect-active MenuCanvas/Consent/Question true\nclick MenuCanvas/Consent/Question/Accept\nwait 0.1\nexpect-active MenuCanvas/Consent/Question false\nquit\n' >"$work/ask.txt"
  run_script "$work/ask.txt"
  expect_contains "$out" "attribution: opted in"
  expect_pref AdsConsent 1
  printf 'wait 0.3\nexpect-active MenuCanvas/Consent/Question false\nquit\n' >"$work/again.txt"
  run_script "$work/again.txt"
  expect_contains "$out" "attribution: connected"
}

# The credits panel's links: logged, not opened, in a headless run.
credits_links_name_their_addresses() {
  printf 'wait 0.3\nclick MenuCanvas/TopBar/Nav/CreditsButton\nwait 0.1\nclick MenuCanvas/CreditsMenu/Panel/Links/MoreGames\nclick MenuCanvas/CreditsMenu/Panel/Links/PrivacyPolicy\nwait 0.1\nquit\n' >"$work/links.txt"
  run_script "$work/links.txt"
  expect_contains "$out" "would open https://"
  [ "$(grep -c 'would open https://' <<<"$out")" = 2 ] || fail "expected both links"
}

# The game finds its content from any working directory: next to itself in the build tree, in
# an installed data folder, and --assets still wins.
content_is_found_from_anywhere() {
  cd "$work" || fail "no work folder"
  env -u DRIFT_ASSETS "$DRIFT" scenes | grep -q MainMenu || fail "the build tree's binary did not find its content"
  env -u DRIFT_ASSETS "$DRIFT" --headless --profile "$profile" --seconds 0.2 >/dev/null 2>&1 || fail "a run from elsewhere failed"
  mkdir -p "$work/prefix/bin" "$work/prefix/share/drift"
  cp "$DRIFT" "$work/prefix/bin/drift"
  ln -s "$DRIFT_ASSETS" "$work/prefix/share/drift/assets"
  env -u DRIFT_ASSETS "$work/prefix/bin/drift" scenes | grep -q MainMenu || fail "the installed layout was not found"
  mkdir -p "$work/other/scenes"
  cp -r "$DRIFT_ASSETS/." "$work/other"
  printf '{"scenes":[{"name":"OnlyMenu","kind":"menu","file":"scenes/MainMenu.json"}]}\n' >"$work/other/build.json"
  env -u DRIFT_ASSETS "$DRIFT" --assets "$work/other" scenes | grep -q OnlyMenu || fail "--assets did not win"
}

"$1"
