#!/usr/bin/env bash
# Builds and runs every benchmark; each prints its goals as ratios against floors measured in
# the same run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build"
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen
for b in "$here"/build/bench/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || echo "$(basename "$b") failed"
done
