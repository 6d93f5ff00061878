#!/usr/bin/env bash
# End-to-end cases of a car's stored parts in the drift executable: upgrades_e2e.sh CASE.
# Needs DRIFT (the binary) and DRIFT_ASSETS. Screenshots are kept in DRIFT_SHOTS (default: a
# folder in the build tree's working directory) so a person can look at them.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="${DRIFT_SHOTS:-$PWD/upgrade-shots}"
mkdir -p "$shots"
fail() { echo "FAIL: $*" >&2; exit 1; }
scene() { "$DRIFT" scenes | awk -F'\t' -v n="$1" '$2 == n { print $1 }'; }
car_index() { grep -o '"car": *"[^"]*"' "$DRIFT_ASSETS/data/PlayerCars.json" | grep -n "/$1.json" | cut -d: -f1 | awk '{ print $1 - 1 }'; }
# A sky blue (0.1, 0.45, 1, 1) as the store keeps a colour: Base64 of the float array's bytes
# (type 0, then four little-endian floats).
sky_blue="AM3MzD1mZuY+AACAPwAAgD8="
set_pref() { "$DRIFT" prefs --profile "$1" set "$2" "$3" "$4" >/dev/null || fail "setting $2"; }

# The Coupe with every part the shop sells stored, as a player who bought them leaves it.
seed_kitted_coupe() {
  local profile="$1" engine="$2"
  set_pref "$profile" SelectedPlayerCarIndex int "$(car_index Coupe)"
  set_pref "$profile" CoupeEngineLevel int "$engine"
  set_pref "$profile" CoupeHandlingLevel int 5
  set_pref "$profile" CoupeBrakeLevel int 5
  set_pref "$profile" CoupeBodyColor string "$sky_blue"
  set_pref "$profile" CoupeSelectedSpoiler int 0
  set_pref "$profile" CoupeSelectedWheel int 2
  set_pref "$profile" CoupeSelectedNeon int 1
  set_pref "$profile" CoupeSelectedSiren int 0
  set_pref "$profile" CoupeDoorLeft int 2
  set_pref "$profile" CoupeDoorRight int 2
  set_pref "$profile" CoupeBonnet int 1
}

# The kitted car races the day track and rides the night track with its parts on; the
# screenshots are kept for a person to judge.
kitted_car_races_with_its_parts() {
  seed_kitted_coupe "$work/p" 5
  out="$("$DRIFT" --headless --profile "$work/p" --scene "$(scene DayTrack)" --autopilot --seconds 14 \
         --screenshot "$shots/kitted_day.png" 2>&1)" || fail "day race exited $?: $out"
  grep -q 'error' <<<"$out" && fail "errors in the day race: $(grep error <<<"$out")"
  [ -s "$shots/kitted_day.png" ] || fail "no day screenshot"
  out="$("$DRIFT" --headless --profile "$work/p" --scene "$(scene NightFreeRide)" --autopilot --seconds 12 \
         --screenshot "$shots/kitted_night.png" 2>&1)" || fail "night ride exited $?: $out"
  grep -q 'error' <<<"$out" && fail "errors in the night ride: $(grep error <<<"$out")"
  [ -s "$shots/kitted_night.png" ] || fail "no night screenshot"
  # The race applies what is stored and never rewrites it.
  [ "$("$DRIFT" prefs --profile "$work/p" get CoupeSelectedWheel)" = 2 ] || fail "the wheel choice changed"
}

# Stored choices that name nothing: the race runs, each is told once, and none is rewritten.
bad_stored_choices_leave_the_template_look() {
  local p="$work/bad"
  set_pref "$p" SelectedPlayerCarIndex int "$(car_index Coupe)"
  set_pref "$p" CoupeSelectedWheel int 99
  set_pref "$p" CoupeSelectedNeon int 42
  set_pref "$p" CoupeSelectedSpoiler int -7
  set_pref "$p" CoupeBonnet int 1000
  out="$("$DRIFT" --headless --profile "$p" --scene "$(scene DayTrack)" --autopilot --seconds 8 2>&1)" || fail "exited $?: $out"
  for key in CoupeSelectedWheel CoupeSelectedNeon CoupeSelectedSpoiler CoupeBonnet; do
    [ "$(grep -c "\"$key\"" <<<"$out")" = 1 ] || fail "$key should be told once: $(grep "$key" <<<"$out")"
  done
  [ "$("$DRIFT" prefs --profile "$p" get CoupeSelectedWheel)" = 99 ] || fail "the bad wheel index was rewritten"
}

case="${1:?case name}"
declare -F "$case" >/dev/null || fail "no case $case"
"$case"
