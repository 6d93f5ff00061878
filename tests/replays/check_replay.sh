#!/usr/bin/env bash
# Plays one golden recorded run back and fails with the first second at which the car's pose
# differs from the recording, or with what makes it unplayable on this build.
#   check_replay.sh NAME          needs DRIFT (the binary) and DRIFT_ASSETS
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
name="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
file="$here/tests/replays/$name.rec"
out="$("$DRIFT" --assets "$DRIFT_ASSETS" --play-inputs "$file" 2>&1)"
code=$?
if [ "$code" -ne 0 ]; then
  grep '^drift:' <<<"$out" | head -5 >&2
  first="$(grep -m1 '^pose: second .*(' <<<"$out")"
  [ -n "$first" ] && echo "first differing second: $first" >&2
  echo "FAIL: $file does not play as recorded." >&2
  echo "If the change of driving is meant, re-record it with: DRIFT=$DRIFT $here/scripts/rerecord-replays.sh $name" >&2
  exit 1
fi
grep '^replay:' <<<"$out"
