#!/usr/bin/env bash
# End-to-end cases of the garage in the drift executable: garage_e2e.sh CASE. Needs DRIFT (the
# binary) and DRIFT_ASSETS. Scripts drive the real main menu with clicks, as a player would.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
fail() { echo "FAIL: $*" >&2; exit 1; }
pref() { "$DRIFT" prefs --profile "$profile" get "$1" 2>/dev/null; }
scene_index() { "$DRIFT" scenes | awk -F'\t' -v n="$1" '$2 == n { print $1 }'; }
menu_index() { scene_index MainMenu; }
seed() { "$DRIFT" prefs --profile "$profile" set "$1" int "$2" >/dev/null || fail "seeding $1"; }
run_script() {
  out="$("$DRIFT" --headless --profile "$profile" --scene "$(menu_index)" --script "$1" 2>&1)" || fail "the script failed: $out"
}
expect_pref() { [ "$(pref "$1")" = "$2" ] || fail "$1 is \"$(pref "$1")\", expected \"$2\""; }

BROWSER=MenuCanvas/CarSelectMenu
CAR=$BROWSER/CarPanel

# A coin car and a diamond car bought, the diamond car kept to drive and fitted out in the shop
# (paint, wheels, spoiler, neon, a decal on the bonnet, the engine to level 5), then the day
# track started from the scene list under the loading bar: the profile holds exactly what was
# bought and fitted, and the race drives that car (look at race.png).
SHOP=MenuCanvas/CarSelectMenu
CATS=$SHOP/ModCarPanel
buy_cars_fit_them_out_and_race() {
  seed Currency 200000
  seed Diamond 50
  day="$(scene_index DayTrack)"
  shots="${DRIFT_SHOTS:-$work}"
  cat >"$work/buy.txt" <<S
wait 0.3
click MenuCanvas/TopBar/Nav/GarageButton
wait 0.2
expect-text $CAR/CarName Hatchback
expect-active $CAR/SelectCarButton true
click $BROWSER/NextButton
wait 0.2
expect-text $CAR/CarName Coupe
expect-active $CAR/BuyCarButtonDiamond false
click $CAR/BuyCarButton
wait 0.2
expect-active $CAR/SelectCarButton true
expect-text MenuCanvas/TopBar/Wallet/Coins/Amount 185000
click $BROWSER/NextButton
wait 0.2
expect-active $CAR/BuyCarButton false
click $CAR/BuyCarButtonDiamond
wait 0.2
expect-text MenuCanvas/TopBar/Wallet/Diamonds/Amount 10
click $CAR/SelectCarButton
wait 0.2
expect-active MenuCanvas/SceneSelectMenu true
click MenuCanvas/TopBar/Nav/GarageButton
wait 0.2
expect-text $CAR/CarName Muscle
click $CATS/BodyPaintButton
wait 0.2
click $SHOP/PaintPanel/Blue
wait 0.2
expect-text $SHOP/PaintPanel/Blue/Badge/Label UNLOCKED
click $SHOP/PaintPanel/Blue
wait 0.2
click $CATS/RimButton
wait 0.2
click $SHOP/WheelsPanel/Gold
wait 0.2
click $SHOP/WheelsPanel/Gold
wait 0.2
click $CATS/SpoilersButton
wait 0.2
click $SHOP/SpoilersPanel/Spoiler1/BuyButton
wait 0.2
expect-active $SHOP/SpoilersPanel/Spoiler1/BuyButton false
click $CATS/NeonsButton
wait 0.2
click $SHOP/NeonPanel/Green/BuyButton
wait 0.2
click $CATS/DecalsButton
wait 0.2
click $SHOP/DecalsPanel/BonnetSlot
wait 0.2
click $SHOP/DecalsPanel/Flames/BuyButton
wait 0.2
click $CATS/UpgradeButton
wait 0.2
click $SHOP/UpgradesPanel/Engine/BuyButton
wait 0.2
click $SHOP/UpgradesPanel/Engine/BuyButton
wait 0.2
click $SHOP/UpgradesPanel/Engine/BuyButton
wait 0.2
click $SHOP/UpgradesPanel/Engine/BuyButton
wait 0.2
click $SHOP/UpgradesPanel/Engine/BuyButton
wait 0.2
expect-text $SHOP/UpgradesPanel/Engine/Level 5
expect-text $SHOP/UpgradesPanel/Engine/BuyButton UPGRADED
click $SHOP/UpgradesPanel/Engine/BuyButton
wait 0.2
screenshot $shots/garage-fitted.png
click MenuCanvas/TopBar/Nav/RaceButton
wait 0.2
click MenuCanvas/SceneSelectMenu/Panel/Scenes/DayTrackButton
wait 8
screenshot $shots/race.png
quit
S
  run_script "$work/buy.txt"
  grep -qF "Loading scene $day (DayTrack) in the background" <<<"$out" || fail "the scene list did not start the day track: $out"
  grep -q "Spawning player" <<<"$out" || fail "no race was started: $out"
  expect_pref CoupeOwned 1
  expect_pref MuscleOwned 1
  expect_pref HatchbackOwned 1
  [ -z "$(pref RallyOwned)" ] || fail "a car that was not bought is owned"
  expect_pref Diamond 10
  expect_pref SelectedPlayerCarIndex 2
  expect_pref SelectedLevelIndex "$day"
  expect_pref OwnedColor3 1
  expect_pref OwnedWheel2 1
  expect_pref MuscleSelectedWheel 2
  expect_pref MuscleSelectedSpoiler 0
  expect_pref MuscleNeon_Green 1
  expect_pref MuscleSelectedNeon 1
  expect_pref Decal_2 1
  expect_pref MuscleBonnet 2
  expect_pref MuscleEngineLevel 5
  [ -n "$(pref MuscleBodyColor)" ] || fail "the paint was not stored"
  # 15000 for the coupe, 1500 blue, 6000 gold wheels, 4000 spoiler, 5000 neon, 3000 decal, 5 x 2000 engine;
  # the sixth engine click at level 5 charges nothing.
  expect_pref Currency 155500
  [ -s "$shots/race.png" ] || fail "no race screenshot"
}

# Too little money: the pop-up says how much is missing, and nothing is stored or charged.
too_expensive_car_shows_the_popup() {
  seed Currency 1000
  cat >"$work/poor.txt" <<S
wait 0.3
click MenuCanvas/TopBar/Nav/GarageButton
wait 0.2
click $BROWSER/NextButton
wait 0.2
click $CAR/BuyCarButton
wait 0.2
expect-active PopupCanvas/NotEnoughMoney true
expect-text PopupCanvas/NotEnoughMoney/Box/Description You have to earn 14000 more coins to buy this car
expect-active $CAR/BuyCarButton true
click PopupCanvas/NotEnoughMoney/Box/OkButton
wait 0.2
expect-active PopupCanvas/NotEnoughMoney false
click $BROWSER/NextButton
wait 0.2
click $CAR/BuyCarButtonDiamond
wait 0.2
expect-text PopupCanvas/NotEnoughMoney/Box/Description You have to earn 15 more diamonds to buy this car
quit
S
  run_script "$work/poor.txt"
  expect_pref Currency 1000
  [ -z "$(pref CoupeOwned)" ] || fail "the car was stored as owned"
  [ -z "$(pref MuscleOwned)" ] || fail "the diamond car was stored as owned"
  [ -z "$(pref Diamond)" ] || fail "diamonds were charged"
}

# Every button of the scene list loads the scene its title names, whatever the build order.
scene_list_buttons_follow_the_build_order() {
  for pair in DayTrackButton:DayTrack NightFreeRideButton:NightFreeRide MissionsButton:LevelSelect; do
    button="${pair%%:*}"
    name="${pair##*:}"
    index="$(scene_index "$name")"
    [ -n "$index" ] || fail "no $name in the build"
    python3 - "$DRIFT_ASSETS/scenes/MainMenu.json" "$button" "$index" <<'P' || fail "$button does not open $name ($index)"
import json, sys
def find(objects, name):
    for o in objects:
        if o["name"] == name: return o
        hit = find(o.get("children", []), name)
        if hit: return hit
button = find(json.load(open(sys.argv[1]))["objects"], sys.argv[2])
calls = [c for comp in button["components"] if comp["type"] == "Button" for c in comp["onClick"]]
sys.exit(0 if any(c["call"] == "OpenScene" and c.get("argument") == int(sys.argv[3]) for c in calls) else 1)
P
  done
}

# A track that fails to load (broken content in a copy of the assets) leaves the player in the
# menu with the pop-up: the scene list is back, the menu still answers, and another track loads.
failed_load_shows_the_popup_and_the_menu_stays_usable() {
  cp -r "$DRIFT_ASSETS" "$work/assets"
  python3 - "$work/assets/scenes/DayTrack.json" <<'P' || fail "cannot break the day track"
import json, sys
scene = json.load(open(sys.argv[1]))
scene["objects"].append({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})
json.dump(scene, open(sys.argv[1], "w"))
P
  day="$(scene_index DayTrack)"
  night="$(scene_index NightFreeRide)"
  shots="${DRIFT_SHOTS:-$work}"
  LIST=MenuCanvas/SceneSelectMenu
  cat >"$work/broken.txt" <<S
wait 0.3
click MenuCanvas/TopBar/Nav/RaceButton
wait 0.2
click $LIST/Panel/Scenes/DayTrackButton
wait 1
expect-active PopupCanvas/Info true
expect-text PopupCanvas/Info/Box/Description This track could not be loaded. Please pick another one.
expect-active $LIST true
expect-active MenuCanvas/LoadingMenu false
screenshot $shots/load-failed.png
wait 3.5
expect-active PopupCanvas/Info false
click MenuCanvas/TopBar/Nav/GarageButton
wait 0.2
click $BROWSER/NextButton
wait 0.2
expect-text $CAR/CarName Coupe
click MenuCanvas/TopBar/Nav/RaceButton
wait 0.2
click $LIST/Panel/Scenes/NightFreeRideButton
wait 6
quit
S
  out="$(DRIFT_ASSETS="$work/assets" "$DRIFT" --headless --profile "$profile" --scene "$(menu_index)" --script "$work/broken.txt" 2>&1)" ||
    fail "the script failed: $out"
  grep -qF "loading scene $day failed: scenes/DayTrack.json at /objects/" <<<"$out" || fail "the failure was not named: $out"
  grep -qF "Loading scene $night (NightFreeRide) in the background" <<<"$out" || fail "the next track was not loaded: $out"
  grep -q "Spawning player" <<<"$out" || fail "no race started after the failure: $out"
}

# The shop from the keys alone: the arrows move the focus, Return presses. The first arrow shows
# the focus on the top bar's first tab; a category opened from the keys takes the focus to its
# first item, Left goes back to the category column beside it, and a bought item keeps the
# focus its buy button had. A colour is bought and painted, two spoilers bought and fitted in
# turn (look at keys-shop.png).
keys_alone_buy_and_fit_in_the_shop() {
  shots="${DRIFT_SHOTS:-$work}"
  cat >"$work/keys.txt" <<S
wait 1
key Down
key Return
wait 0.2
expect-active $BROWSER true
key Down
key Return
wait 0.2
expect-active $SHOP/PaintPanel true
key Right
key Return
wait 0.2
expect-text $SHOP/PaintPanel/Red/Badge/Label UNLOCKED
key Return
wait 0.2
key Left
key Left
key Down
key Down
key Down
key Down
key Down
key Return
wait 0.2
expect-active $SHOP/SpoilersPanel true
key Return
wait 0.2
expect-active $SHOP/SpoilersPanel/Spoiler1/BuyButton false
screenshot $shots/keys-shop.png
key Right
key Return
wait 0.2
expect-active $SHOP/SpoilersPanel/Spoiler2/BuyButton false
quit
S
  run_script "$work/keys.txt"
  expect_pref OwnedColor1 1
  expect_pref HatchbackSelectedSpoiler 1
  expect_pref Currency 500  # 10000 to start, 1500 the red, 4000 each spoiler
  python3 - "$(pref HatchbackBodyColor)" <<'P' || fail "the car was not painted red: $(pref HatchbackBodyColor)"
import base64, struct, sys
r, g, b, a = struct.unpack("<4f", base64.b64decode(sys.argv[1])[1:])  # after the byte naming the array's kind
sys.exit(0 if (r, g, b) == (1, 0, 0) else 1)
P
}

# Coming back to the menu from a race opens the car browser; the first start does not.
second_start_opens_the_car_browser() {
  day="$(scene_index DayTrack)"
  cat >"$work/back.txt" <<S
wait 0.3
expect-active MenuCanvas/CarSelectMenu false
click MenuCanvas/TopBar/Nav/RaceButton
wait 0.2
click MenuCanvas/SceneSelectMenu/Panel/Scenes/DayTrackButton
wait 12
key Escape
wait 0.3
click HUD/OptionsPanel/Card/Quit
wait 1
expect-active MenuCanvas/CarSelectMenu true
quit
S
  run_script "$work/back.txt"
}

# A game killed with SIGKILL at a random moment of a run of purchases keeps every purchase whole:
# each owned car or colour and each upgrade level is paid for, and nothing is paid for that is
# not owned. TRIALS sets how many kills (a few in the suite; run it with TRIALS=100 or more once
# in a while).
killed_purchases_are_all_or_nothing() {
  trials="${TRIALS:-4}"
  cat >"$work/spree.txt" <<S
wait 0.2
click MenuCanvas/TopBar/Nav/GarageButton
wait 0.05
click $BROWSER/NextButton
wait 0.05
click $CAR/BuyCarButton
wait 0.05
click $CATS/BodyPaintButton
wait 0.05
S
  for colour in Red Green Blue Black White Cyan Magenta Pink; do
    printf 'click %s/PaintPanel/%s\nwait 0.05\n' "$SHOP" "$colour" >>"$work/spree.txt"
  done
  printf 'click %s/UpgradeButton\nwait 0.05\n' "$CATS" >>"$work/spree.txt"
  for upgrade in Engine Handling Brake Engine Handling Brake; do
    printf 'click %s/UpgradesPanel/%s/BuyButton\nwait 0.05\n' "$SHOP" "$upgrade" >>"$work/spree.txt"
  done
  echo quit >>"$work/spree.txt"
  # What each key costs, as the scene and the car list price them.
  declare -A cost=([CoupeOwned]=15000 [OwnedColor1]=1500 [OwnedColor2]=1500 [OwnedColor3]=1500 [OwnedColor4]=2500
                   [OwnedColor5]=2500 [OwnedColor6]=3500 [OwnedColor7]=3500 [OwnedColor8]=4000)
  declare -A level_cost=([CoupeEngineLevel]=2000 [CoupeHandlingLevel]=1500 [CoupeBrakeLevel]=1000)
  # How long a whole run takes here, so that the kills spread over all of it.
  rm -rf "$profile"
  seed Currency 100000
  start=$(date +%s%N)
  "$DRIFT" --headless --profile "$profile" --script "$work/spree.txt" >/dev/null 2>&1 || fail "the purchase run failed"
  span_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  for key in CoupeEngineLevel CoupeHandlingLevel CoupeBrakeLevel; do
    [ "$(pref "$key")" = 2 ] || fail "the run left alone did not buy two levels of $key"
  done
  for ((trial = 0; trial < trials; trial++)); do
    rm -rf "$profile"
    seed Currency 100000
    "$DRIFT" --headless --profile "$profile" --script "$work/spree.txt" >/dev/null 2>&1 &
    game=$!
    sleep "$(awk -v r="$RANDOM" -v s="$span_ms" 'BEGIN { printf "%.3f", (r / 32767) * s / 1000 }')"
    kill -KILL "$game" 2>/dev/null
    wait "$game" 2>/dev/null
    spent=0
    for key in "${!cost[@]}"; do
      [ -n "$(pref "$key")" ] && spent=$((spent + cost[$key]))
    done
    for key in "${!level_cost[@]}"; do
      spent=$((spent + $(pref "$key" || echo 0) * level_cost[$key]))
    done
    balance="$(pref Currency)"
    [ "$balance" = "$((100000 - spent))" ] || fail "trial $trial: balance $balance, but the owned items cost $spent"
  done
  echo "$trials kills over a run of ${span_ms} ms: every purchase whole"
}

case="${1:?case name}"
declare -F "$case" >/dev/null || fail "no case $case"
"$case"
