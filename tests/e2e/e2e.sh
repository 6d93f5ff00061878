#!/usr/bin/env bash
# End-to-end cases of the drift executable: e2e.sh CASE. Needs DRIFT (the binary) and DRIFT_ASSETS.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_contains() { grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in: $1"; }

scenes_lists_build_order() {
  out="$("$DRIFT" scenes)" || fail "drift scenes exited $?"
  expect_contains "$out" $'0\tMainMenu\tmenu'
}

prefs_tool_round_trip() {
  "$DRIFT" prefs --profile "$profile" set Currency int 1234 || fail "set"
  "$DRIFT" prefs --profile "$profile" set MasterVolume float 0.5 || fail "set float"
  "$DRIFT" prefs --profile "$profile" set Name string "two words" || fail "set string"
  [ "$("$DRIFT" prefs --profile "$profile" get Currency)" = 1234 ] || fail "get"
  out="$("$DRIFT" prefs --profile "$profile" list)"
  expect_contains "$out" $'Currency\tint\t1234'
  expect_contains "$out" $'MasterVolume\tfloat\t0.5'
  expect_contains "$out" $'Name\tstring\ttwo words'
  [ "$(sqlite3 "$profile/prefs.db" "select kind, typeof(value) from prefs where key='Currency'")" = "int|integer" ] ||
    fail "stored kind"
  "$DRIFT" prefs --profile "$profile" set Currency int notanumber 2>/dev/null && fail "a bad int was accepted"
  "$DRIFT" prefs --profile "$profile" get Missing 2>/dev/null && fail "a missing key was found"
  return 0
}

prefs_reset_moves_database_aside() {
  "$DRIFT" prefs --profile "$profile" set Currency int 77 || fail "set"
  "$DRIFT" prefs --profile "$profile" reset 2>/dev/null && fail "reset without --yes went ahead"
  out="$("$DRIFT" prefs --profile "$profile" reset --yes)" || fail "reset"
  moved=$(ls "$profile" | grep -c '^prefs.db.reset-') || true
  [ "$moved" = 1 ] || fail "the old database was not kept: $(ls "$profile")"
  [ -z "$("$DRIFT" prefs --profile "$profile" list)" ] || fail "the profile is not fresh"
  [ "$(sqlite3 "$profile"/prefs.db.reset-* "select value from prefs where key='Currency'")" = 77 ] || fail "moved copy lost data"
}

damaged_profile_is_moved_aside() {
  mkdir -p "$profile"
  head -c 4096 /dev/urandom >"$profile/prefs.db"
  cp "$profile/prefs.db" "$work/original"
  out="$("$DRIFT" --headless --profile "$profile" --seconds 0.5 2>&1)" || fail "the game did not start: $out"
  expect_contains "$out" "moved"
  damaged=$(ls "$profile"/prefs.db.damaged-* 2>/dev/null | head -1)
  [ -n "$damaged" ] || fail "nothing moved aside: $(ls "$profile")"
  cmp -s "$damaged" "$work/original" || fail "the damaged file was changed"
}

second_game_on_profile_is_refused() {
  "$DRIFT" prefs --profile "$profile" set Currency int 1 || fail "set"
  flock -x "$profile/prefs.lock" -c 'sleep 4' &
  sleep 0.5
  out="$("$DRIFT" --headless --profile "$profile" --seconds 0.5 2>&1)" && fail "a second game ran: $out"
  expect_contains "$out" "already"
  wait
  "$DRIFT" --headless --profile "$profile" --seconds 0.5 >/dev/null 2>&1 || fail "the profile stayed locked"
}

headless_run_stops_after_seconds() {
  "$DRIFT" --headless --profile "$profile" --seconds 2 >/dev/null 2>&1 || fail "exit $?"
  [ -s "$profile/drift.log" ] || [ -f "$profile/drift.log" ] || fail "no log file in the profile"
}

script_expectations_pass_and_fail() {
  cat >"$work/ok.txt" <<'S'
# the menu is up
expect-active MenuCanvas true
wait 0.5
key Escape
quit
S
  "$DRIFT" --headless --profile "$profile" --script "$work/ok.txt" >/dev/null 2>&1 || fail "a passing script failed"
  cat >"$work/bad.txt" <<'S'
wait 0.1
expect-active MenuCanvas false
S
  out="$("$DRIFT" --headless --profile "$profile" --script "$work/bad.txt" 2>&1)" && fail "a failing expect passed"
  expect_contains "$out" "bad.txt:2"
}

bad_scene_names_file_and_place() {
  cp -r "$DRIFT_ASSETS" "$work/assets"
  first=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["scenes"][0]["file"])' "$work/assets/build.json")
  echo '{"objects":[{"name":"X","components":[{"type":"NoSuchThing"}]}]}' >"$work/assets/$first"
  out="$(DRIFT_ASSETS="$work/assets" "$DRIFT" --headless --profile "$profile" --seconds 1 2>&1)" && fail "bad content ran"
  expect_contains "$out" "$first at /objects/0/components/0/type"
}

missing_data_asset_stops_with_reason() {
  cp -r "$DRIFT_ASSETS" "$work/assets"
  echo '{"type":"Vexa_Settings","driftTime":"long"}' >"$work/assets/data/Settings.json"
  out="$(DRIFT_ASSETS="$work/assets" "$DRIFT" --headless --profile "$profile" --seconds 1 2>&1)" && fail "ran without settings"
  expect_contains "$out" "data/Settings.json at /driftTime: expected a number"
}

broken_car_template_stops_with_reason() {
  cp -r "$DRIFT_ASSETS" "$work/assets"
  car=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["playerCars"][-1]["car"])' "$work/assets/data/PlayerCars.json")
  python3 - "$work/assets/$car" <<'PY'
import json, sys
t = json.load(open(sys.argv[1]))
t["object"]["components"][0]["mass"] = "heavy"
json.dump(t, open(sys.argv[1], "w"))
PY
  out="$(DRIFT_ASSETS="$work/assets" "$DRIFT" --headless --profile "$profile" --seconds 1 2>&1)" && fail "ran with a broken car: $out"
  expect_contains "$out" "cannot be built: $car at /object/components/0/mass: expected a number"
}

"$1"
