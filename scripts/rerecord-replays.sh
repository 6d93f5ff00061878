#!/usr/bin/env bash
# Records the golden runs of tests/replays again, from a fresh profile each, after a change that
# is meant to make cars drive differently (physics, car or track content, the autopilot).
#   scripts/rerecord-replays.sh [NAME...]        all of goldens.txt, or only these
# DRIFT is the drift binary (default build/app/drift). Commit the .rec files it writes, and say
# in the commit message what changed the driving.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
drift="${DRIFT:-$here/build/app/drift}"
[ -x "$drift" ] || { echo "no drift binary at $drift (set DRIFT)" >&2; exit 1; }
replays="$here/tests/replays"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

recorded=0
while read -r name scene script extra; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  if (($#)) && ! printf '%s\n' "$@" | grep -qx -- "$name"; then continue; fi
  index="$("$drift" --assets "$here/assets" scenes | awk -F'\t' -v s="$scene" '$2 == s { print $1 }')"
  [ -n "$index" ] || { echo "$name: no scene $scene in the build order" >&2; exit 1; }
  rm -rf "$work/profile"
  # shellcheck disable=SC2086 # the extra options are words
  if ! "$drift" --headless --assets "$here/assets" --profile "$work/profile" --scene "$index" \
      --script "$replays/$script" $extra --record-inputs "$replays/$name.rec" >"$work/out.txt" 2>&1; then
    tail -20 "$work/out.txt" >&2
    echo "$name: the recording run failed" >&2
    exit 1
  fi
  grep '^inputs recorded:' "$work/out.txt"
  recorded=$((recorded + 1))
done <"$replays/goldens.txt"
(($# == 0 || recorded == $#)) || { echo "some of $* are not in goldens.txt" >&2; exit 1; }
