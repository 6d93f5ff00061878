#!/usr/bin/env bash
# End-to-end cases of saving in the drift executable: saves_e2e.sh CASE. Needs DRIFT (the binary)
# and DRIFT_ASSETS. The full-disk cases mount a small tmpfs in a mount namespace of their own
# (root and unshare); without them they exit 77, which CTest counts as skipped.
set -uo pipefail
: "${DRIFT:?path of the drift binary}" "${DRIFT_ASSETS:?path of the assets folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_contains() { grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in: $1"; }
scene() { "$DRIFT" scenes | awk -F'\t' -v n="$1" '$2 == n { print $1 }'; }

# A profile that is not a database is moved aside, and the first screen says so in the window
# until the player presses OK.
damaged_profile_is_told_on_the_first_screen() {
  mkdir -p "$profile"
  echo "not a database at all" >"$profile/prefs.db"
  cat >"$work/notice.txt" <<'SCRIPT'
wait 0.5
expect-active ProfileNotice/Panel true
screenshot notice.png
click ProfileNotice/Panel/Dismiss
wait 0.2
expect-active ProfileNotice/Panel false
quit
SCRIPT
  out="$(cd "$work" && "$DRIFT" --headless --profile "$profile" --script "$work/notice.txt" 2>&1)" || fail "exited $?: $out"
  expect_contains "$out" "Your saved progress could not be read"
  ls "$profile"/prefs.db.damaged-* >/dev/null 2>&1 || fail "the damaged file was not kept"
  [ -s "$work/notice.png" ] || fail "no screenshot of the notice"
}

# Runs "$@" inside a mount namespace where $work/disk is a tmpfs of 1 MiB; the profile on it
# holds Currency 500 and the disk is then filled up to LEAVE bytes.
on_small_disk() {
  [ "$(id -u)" = 0 ] && command -v unshare >/dev/null || exit 77
  unshare -m true 2>/dev/null || exit 77
  mkdir -p "$work/disk"
  LEAVE="$1" DISK="$work/disk" DRIFT="$DRIFT" unshare -m bash -c '
    mount -t tmpfs -o size=1m tmpfs "$DISK" || exit 77
    "$DRIFT" prefs --profile "$DISK/p" set Currency int 500 >/dev/null || exit 2
    avail=$(df --output=avail -B1 "$DISK" | tail -1)
    dd if=/dev/zero of="$DISK/fill" bs=4096 count=$(( (avail - LEAVE) / 4096 )) 2>/dev/null
    shift
    "$@" >"$DISK/../run.out" 2>&1; echo $? >"$DISK/../run.rc"
    rm -f "$DISK/fill"
    "$DRIFT" prefs --profile "$DISK/p" list >"$DISK/../prefs.txt" 2>&1' _ "$@"
  rc=$?
  [ "$rc" = 77 ] && exit 77
  [ -f "$work/run.rc" ] || fail "the run on the small disk did not happen (code $rc)"
}

# A full disk at start-up is told in words, and the run fails.
full_disk_at_start_is_told_in_words() {
  on_small_disk 0 "$DRIFT" --headless --profile "$work/disk/p" --seconds 1
  [ "$(cat "$work/run.rc")" != 0 ] || fail "the run succeeded on a full disk"
  expect_contains "$(cat "$work/run.out")" "the disk is full"
}

# A race whose booking meets a full disk books nothing of it, says so in the window and on
# the result line (which announces no coins), and the run exits non-zero.
full_disk_race_books_nothing_and_says_so() {
  index="$(scene DayTrack)"
  [ -n "$index" ] || fail "no DayTrack in the build order"
  printf 'autopilot on\nwait 112\nexpect-active ProfileNotice/Panel true\nscreenshot %s\nquit\n' "$work/full.png" >"$work/race.txt"
  on_small_disk 32768 "$DRIFT" --headless --profile "$work/disk/p" --scene "$index" --script "$work/race.txt"
  out="$(cat "$work/run.out")"
  [ "$(cat "$work/run.rc")" != 0 ] || fail "the run exited 0 after a refused booking: $out"
  expect_contains "$out" "Race Completed"
  expect_contains "$out" "progress could not be saved"
  expect_contains "$out" "the disk is full"
  result="$(grep '^result:' <<<"$out")" || fail "no result line"
  expect_contains "$result" "NOT SAVED"
  grep -q 'coins [0-9]' <<<"$result" && fail "the result line announces coins that were not paid: $result"
  prefs="$(cat "$work/prefs.txt")"
  expect_contains "$prefs" "Currency	int	500"
  for key in TotalPoints BestScores BestScore; do
    grep -q "^$key	" <<<"$prefs" && fail "$key was booked: $prefs"
  done
  [ -s "$work/full.png" ] || fail "no screenshot of the results"
}

"$1"
