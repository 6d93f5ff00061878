#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (clang, address and undefined-behaviour sanitizers,
# only the libraries they need), replays every seed of fuzz/corpus/<harness>/, then fuzzes each
# harness for SECONDS seconds, JOBS at a time, and prints the executions of each.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]     SECONDS 0: replay only; default 5
#   FUZZ_JOBS=N (default 2), FUZZ_BUILD=DIR (default build-fuzz)
#
# New inputs the fuzzer finds go to $FUZZ_BUILD/work/<harness>/, never into the repo's
# corpus; a crash is written to $FUZZ_BUILD/crashes/<harness>/ and makes the script fail. See
# docs/fuzzing.md for turning one into a fixed bug and a corpus entry.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-5}"
shift || true
build="${FUZZ_BUILD:-$here/build-fuzz}"
jobs="${FUZZ_JOBS:-2}"
all_harnesses=(fuzz_base64_typed fuzz_wav fuzz_obj fuzz_scene fuzz_template fuzz_data_asset fuzz_build_list fuzz_input_recording)
harnesses=("$@")
((${#harnesses[@]})) || harnesses=("${all_harnesses[@]}")
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Leaks are not what these runs look for, and the engine keeps a few on purpose until exit.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

DRIFT_BUILD_TARGET=drift_fuzzers "$here/scripts/setup.sh" "$build" -DDRIFT_FUZZ=ON -DDRIFT_TESTS=OFF \
  -DDRIFT_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ || exit 1

failed=0
# Every seed once: each is a fixed bug or a format the game must keep reading.
for h in "${harnesses[@]}"; do
  if ! out="$("$build/fuzz/$h" -runs=0 "$here/fuzz/corpus/$h" 2>&1)"; then
    echo "$out" | tail -40
    echo "fuzz: $h fails on a seed of fuzz/corpus/$h" >&2
    failed=1
  fi
done
((failed)) && exit 1
echo "fuzz: every seed of ${harnesses[*]} replays cleanly"
[ "$seconds" = 0 ] && exit 0

run_one() {
  local h="$1"
  mkdir -p "$build/work/$h" "$build/crashes/$h"
  "$build/fuzz/$h" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=2560 \
    -artifact_prefix="$build/crashes/$h/" "$build/work/$h" "$here/fuzz/corpus/$h" >"$build/work/$h.log" 2>&1
  local rc=$?
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/work/$h.log" | awk '{ print $2 }')"
  if [ "$rc" = 0 ]; then
    printf 'fuzz: %-18s %12s executions in %s s, no crash\n' "$h" "${runs:-?}" "$seconds"
  else
    printf 'fuzz: %-18s CRASHED (see %s and %s)\n' "$h" "$build/work/$h.log" "$build/crashes/$h/" >&2
    grep -E 'ERROR|SUMMARY|what\(\)' "$build/work/$h.log" | head -5 >&2
  fi
  return "$rc"
}

for h in "${harnesses[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done
  (run_one "$h"; echo $? >"$build/work/$h.rc") &
done
wait
for h in "${harnesses[@]}"; do
  [ "$(cat "$build/work/$h.rc" 2>/dev/null)" = 0 ] || failed=1
done
exit "$failed"
