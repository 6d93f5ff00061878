#!/usr/bin/env bash
# End-to-end cases of a race's details and telemetry in the drift executable:
# telemetry_e2e.sh CASE. Needs DRIFT (the binary) and DRIFT_ASSETS. Headless runs repeat
# exactly, so a first run tells what the second one must show.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
day_track="$("$DRIFT" scenes | awk -F'\t' '$2 == "DayTrack" { print $1 }')"
[ -n "$day_track" ] || fail "no DayTrack in the build order"

# Seconds of game time from the start of the scene to the finish of the timed race.
race_length() {
  python3 - "$DRIFT_ASSETS/scenes/DayTrack.json" <<'PY'
import json, sys
def managers(objects):
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "Vexa_GameplayManager":
                yield c
        yield from managers(o.get("children", []))
race = next(managers(json.load(open(sys.argv[1]))["objects"]))
print(race.get("countDown", 0) + race.get("targetTime", 100))
PY
}

# The width and height of a PNG, from its header.
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print(*struct.unpack(">II", d[16:24]))' "$1"; }

# The results page's Details button opens the table of the race's drifts under its graph; the
# total it shows is the one the headless result prints; Close goes back to the results page.
details_panel_lists_the_drifts_under_the_graph() {
  out="$("$DRIFT" --headless --profile "$work/first" --scene "$day_track" --autopilot 2>&1)" || fail "race exited $?: $out"
  total="$(grep '^drifts total: ' <<<"$out" | sed 's/^drifts total: //')"
  [ -n "$total" ] || fail "no drifts total in: $out"
  drifts="$(sed -E 's/.*\| ([0-9]+) drifts?,.*/\1/' <<<"$total")"
  # The panel lists fourteen at a time; past that the total line says which are in view.
  [ "$drifts" -gt 14 ] && total="$total · drifts 1–14 of $drifts"
  grep -q '^ *1  .* banked$\|^ *1  .* finish$' <<<"$out" || fail "the best drift is not first in the table: $out"
  # Long enough after the finish for the results page to have come in whole.
  at=$(python3 -c "print($(race_length) + 2.5)")
  cat >"$work/details.txt" <<S
wait $at
expect-active HUD/GameOverPanel true
expect-active HUD/DetailsPanel false
click HUD/GameOverPanel/Card/Buttons/Details
wait 0.2
expect-active HUD/DetailsPanel true
expect-text HUD/DetailsPanel/Card/Total Total: $total
expect-text HUD/DetailsPanel/Card/Table/Heading1 start s
expect-text HUD/DetailsPanel/Card/Table/Heading10 ended
screenshot $work/details.png
click HUD/DetailsPanel/Card/Close
wait 0.2
expect-active HUD/DetailsPanel false
expect-active HUD/GameOverPanel true
quit
S
  out="$("$DRIFT" --headless --profile "$work/second" --scene "$day_track" --autopilot --script "$work/details.txt" 2>&1)" ||
    fail "the details panel is not as the race said: $out"
  [ -s "$work/details.png" ] || fail "no screenshot of the details panel: $out"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work/details.png" "$DRIFT_E2E_KEEP/race-details.png"; fi
  return 0
}

# A race with more drifts than the table has rows (five, in a copy of the content) scrolls
# through all of them with Page Down and the down button, to the last and no further, and back
# with Page Up; the total stays in view and says which drifts are shown.
details_list_scrolls_through_a_long_race() {
  cp -r "$DRIFT_ASSETS" "$work/assets"
  sed -i 's/"maxRows": 14,/"maxRows": 5,/' "$work/assets/templates/ui/RaceHud.json"
  grep -q '"maxRows": 5,' "$work/assets/templates/ui/RaceHud.json" || fail "cannot shorten the details table"
  out="$("$DRIFT" --headless --assets "$work/assets" --profile "$work/first" --scene "$day_track" --autopilot 2>&1)" ||
    fail "race exited $?: $out"
  total="$(grep '^drifts total: ' <<<"$out" | sed 's/^drifts total: //')"
  drifts="$(sed -E 's/.*\| ([0-9]+) drifts?,.*/\1/' <<<"$total")"
  [ "$drifts" -gt 9 ] || fail "the race has only $drifts drifts: too few to scroll two pages"
  at=$(python3 -c "print($(race_length) + 2.5)")
  cat >"$work/scroll.txt" <<S
wait $at
click HUD/GameOverPanel/Card/Buttons/Details
wait 0.2
expect-text HUD/DetailsPanel/Card/Total Total: $total · drifts 1–5 of $drifts
expect-active HUD/DetailsPanel/Card/ScrollDown true
key PageDown
wait 0.1
expect-text HUD/DetailsPanel/Card/Total Total: $total · drifts 5–9 of $drifts
click HUD/DetailsPanel/Card/ScrollDown
wait 0.1
click HUD/DetailsPanel/Card/ScrollDown
wait 0.1
click HUD/DetailsPanel/Card/ScrollDown
wait 0.1
expect-text HUD/DetailsPanel/Card/Total Total: $total · drifts $((drifts - 4))–$drifts of $drifts
screenshot $work/scrolled.png
key PageUp
wait 0.1
expect-text HUD/DetailsPanel/Card/Total Total: $total · drifts $((drifts - 8))–$((drifts - 4)) of $drifts
quit
S
  out="$("$DRIFT" --headless --assets "$work/assets" --profile "$work/second" --scene "$day_track" --autopilot \
    --script "$work/scroll.txt" 2>&1)" || fail "the long list does not scroll as it should: $(grep '^drift:' <<<"$out")"
  [ -s "$work/scrolled.png" ] || fail "no screenshot of the scrolled list"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work/scrolled.png" "$DRIFT_E2E_KEEP/race-details-scrolled.png"; fi
  return 0
}

# A headless race writes its telemetry, a row each 0.02 s with the speed in bounds, and its
# graph as a picture; a file that cannot be written fails the run, naming it.
headless_run_writes_telemetry_csv_and_plot() {
  out="$("$DRIFT" --headless --profile "$work/profile" --scene "$day_track" --autopilot \
    --telemetry "$work/race.csv" --telemetry-plot "$work/race.png" 2>&1)" || fail "race exited $?: $out"
  head -1 "$work/race.csv" | grep -q '^time_s,x_m,y_m,z_m,speed_kmh,slip_rear_left_deg,slip_rear_right_deg,drifting,steer,throttle,brake,handbrake,pending_points,multiplier,banked_points$' ||
    fail "unexpected header: $(head -1 "$work/race.csv")"
  awk -F, 'NR == 1 { next }
    NR > 2 && ($1 - t < 0.015 || $1 - t > 0.025) { print "step of " $1 - t " s at " $1; bad = 1; exit }
    $5 < 0 || $5 > 300 { print "speed " $5 " at " $1; bad = 1; exit }
    { t = $1; rows++; drifting += $8 }
    END { if (bad) exit 1; if (rows < 4990 || rows > 5010) { print rows " rows"; exit 1 } if (drifting < 500) { print "no drifting"; exit 1 } }' \
    "$work/race.csv" || fail "telemetry out of bounds"
  [ "$(png_size "$work/race.png")" = "1600 600" ] || fail "no plot written: $out"
  if [ -n "${DRIFT_E2E_KEEP:-}" ]; then cp "$work/race.png" "$DRIFT_E2E_KEEP/race-telemetry.png"; fi

  out="$("$DRIFT" --headless --profile "$work/profile2" --scene "$day_track" --autopilot --seconds 10 \
    --telemetry "$work/missing/race.csv" 2>&1)" && fail "an unwritable telemetry file passed as a success"
  grep -q "missing/race.csv" <<<"$out" || fail "the failure does not name the file: $out"
  return 0
}

"$1"
