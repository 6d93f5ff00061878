#!/usr/bin/env bash
# Sets up, builds and runs every test; then the same tests in an address + undefined-behaviour
# sanitizer build (skip it with DRIFT_SKIP_SANITIZE=1); then the fuzz harnesses replay their
# corpora and fuzz a few seconds each (skip with DRIFT_SKIP_FUZZ=1; DRIFT_FUZZ_SECONDS, 5).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

"$here/scripts/setup.sh" "$here/build"
(cd "$here/build" && ctest --output-on-failure -j"$jobs")

if [ "${DRIFT_SKIP_SANITIZE:-0}" != "1" ]; then
  "$here/scripts/setup.sh" "$here/build-sanitize" -DDRIFT_SANITIZE=ON -DDRIFT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  (cd "$here/build-sanitize" && ctest --output-on-failure -j"$jobs")
fi

if [ "${DRIFT_SKIP_FUZZ:-0}" != "1" ]; then
  "$here/scripts/fuzz.sh" "${DRIFT_FUZZ_SECONDS:-5}"
fi
