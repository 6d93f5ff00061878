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

# What a player sees of each part, judged from the picture. The kitted car stands at the start
# just after the countdown (nobody at the wheel, so every run shows it in the same place under
# the same camera); each check compares it with the same car changed in one part only, so the
# pixels that differ are that part's, and asks them to be of the part's colour. A part that is
# stored but not drawn (a wheel fitted out of sight, a spoiler left hidden) leaves nothing of
# its colour where it differs, and fails.
parts_show_in_the_picture() {
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  pixels() { python3 "$here/shot_pixels.py" "$@"; }
  shoot() {  # shoot PROFILE SCENE SECONDS FILE
    printf 'wait %s\nscreenshot %s\nquit\n' "$3" "$4" >"$work/shot.txt"
    out="$("$DRIFT" --headless --profile "$1" --scene "$(scene "$2")" --script "$work/shot.txt" 2>&1)" ||
      fail "the $2 run for $4 exited $?: $(grep -i 'error\|^drift:' <<<"$out")"
    [ -s "$4" ] || fail "no screenshot $4"
  }
  variant() {  # variant NAME KEY TYPE VALUE [KEY TYPE VALUE]: the kitted car with other stored parts
    local p="$work/$1"
    seed_kitted_coupe "$p" 5
    shift
    while [ $# -ge 3 ]; do set_pref "$p" "$1" "$2" "$3"; shift 3; done
    echo "$p"
  }
  local car_box="0.35 0.35 0.65 0.8" ground_box="0.2 0.5 0.8 1.0"
  red="AAAAgD8AAAAAAAAAAAAAgD8="
  kitted="$(variant kitted)"
  shoot "$kitted" DayTrack 5.5 "$shots/parts_day.png"
  shoot "$kitted" NightFreeRide 5.5 "$shots/parts_night.png"
  shoot "$(variant red CoupeBodyColor string "$red")" DayTrack 5.5 "$work/red.png"
  shoot "$(variant bare_wing CoupeSelectedSpoiler int -1)" DayTrack 5.5 "$work/no_spoiler.png"
  shoot "$(variant no_neon CoupeSelectedNeon int -1)" NightFreeRide 5.5 "$work/no_neon.png"

  # The body in the stored sky blue, where the red car is red.
  body="$(pixels count "$shots/parts_day.png" blue "$work/red.png" $car_box)"
  [ "$body" -gt 4000 ] || fail "the stored sky blue paint shows on $body pixels of the car (red car as base)"
  # The spoiler, painted, over the boot: blue where the car without a spoiler shows the road.
  wing="$(pixels count "$shots/parts_day.png" blue "$work/no_spoiler.png" $car_box)"
  [ "$wing" -gt 1500 ] || fail "the fitted spoiler shows on $wing pixels"
  # The body shows 70 % of the stored colour, the painted spoiler the colour itself.
  read -r _ _ body_blue <<<"$(pixels median "$shots/parts_day.png" blue "$work/red.png" 0.35 0.55 0.65 0.8)"
  read -r _ _ wing_blue <<<"$(pixels median "$shots/parts_day.png" blue "$work/no_spoiler.png" $car_box)"
  [ "$((body_blue * 100))" -lt "$((wing_blue * 85))" ] ||
    fail "the body (blue $body_blue) is not darker than the spoiler painted the same colour (blue $wing_blue)"
  # At night the green neon lights the ground round the car.
  glow="$(pixels count "$shots/parts_night.png" green "$work/no_neon.png" $ground_box)"
  [ "$glow" -gt 3000 ] || fail "the green neon lights $glow pixels of the night road"

  # Wheels: in the showroom, side on, with the neon off so the rims show their own colour. The
  # gold wheel and the sixth wheel against the free one: what differs is rim, gold and brass.
  shoot "$(variant gold CoupeSelectedNeon int -1)" MainMenu 1.5 "$shots/wheel_gold.png"
  shoot "$(variant classic CoupeSelectedNeon int -1 CoupeSelectedWheel int 0)" MainMenu 1.5 "$work/wheel_free.png"
  shoot "$(variant sixth CoupeSelectedNeon int -1 CoupeSelectedWheel int 5)" MainMenu 1.5 "$shots/wheel_sixth.png"
  gold="$(pixels count "$shots/wheel_gold.png" gold "$work/wheel_free.png")"
  [ "$gold" -gt 600 ] || fail "the gold wheels show on $gold pixels of the showroom"
  sixth="$(pixels count "$shots/wheel_sixth.png" gold "$work/wheel_free.png")"
  [ "$sixth" -gt 400 ] || fail "the sixth wheel shows on $sixth pixels of the showroom"
  echo "paint $body px (body blue $body_blue, spoiler blue $wing_blue), spoiler $wing px, neon $glow px, gold wheel $gold px, sixth wheel $sixth px"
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
