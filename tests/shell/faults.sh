# shellcheck shell=bash disable=SC2154,SC2034
# Helpers for the scripts under tests/faults that fail or kill the real programs under strace and
# compare a pool's folder with its states before and after a change. Sourced after lib.sh; expects
# $work and $here (the tests/faults folder) to be set.

# Every call a change could make on the pool's files, in whichever form the C library takes.
traced='openat,read,write,fsync,fdatasync,close,?rename,renameat,renameat2,?unlink,unlinkat'

# Turns off a sanitizer build's leak check, which cannot run under strace (it needs ptrace
# itself); the unit tests check for leaks.
without_leak_check() { export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"; }

# Copies the folder $1 whole to a fresh folder $2.
copy_folder() {
  rm -rf "$2"
  mkdir -p "$2"
  cp -a "$1"/. "$2"/
}

# Copies a pool's state, the pool files and whatever a change left beside them, from $1 to $2,
# leaving out the hand-over file.
copy_state() {
  copy_folder "$1" "$2"
  rm -f "$2/TRANSFER"
}

# Whether the files named after $1 and $2 are byte for byte the same in both folders (a file
# missing in $2 is missing in $1).
same_files() {
  local first=$1 second=$2 f
  shift 2
  for f in "$@"; do
    if [ -e "$second/$f" ]; then
      cmp -s "$first/$f" "$second/$f" || return 1
    else
      [ ! -e "$first/$f" ] || return 1
    fi
  done
}

# Whether the pool's journals in $1 and $2 tell the same changes: both missing, or the same lines
# but for the time each was written at (the first field).
same_journal() {
  if [ -e "$2/OFFICE.LOG" ]; then
    [ -e "$1/OFFICE.LOG" ] && cmp -s <(cut -f2- "$1/OFFICE.LOG") <(cut -f2- "$2/OFFICE.LOG")
  else
    [ ! -e "$1/OFFICE.LOG" ]
  fi
}

# Whether the pool's files in $1 (the tiebreaker's beside them) are byte for byte those of the
# state in $2, and its journal tells the same changes.
same_state() {
  same_files "$1" "$2" OFFICE.CUR OFFICE.DAT OFFICE.RES OFFICE.STA OFFICE.TIE &&
    same_journal "$1" "$2"
}

# The line of the calls in the file $1 (as file_ops.pl lists them) where the marker is first
# written; empty when it is never written.
marker_write_line() { awk -F'\t' '$1 == "write" && $2 == "STORE.JNL" { print NR; exit }' "$1"; }

# The calls $1 on the file $2 that strace logged in $log for the folder $dir, with their marks.
calls_seen() {
  perl "$here/file_ops.pl" "$dir" <"$log" | awk -F'\t' -v c="$1" -v n="$2" '$1 == c && $2 == n'
}

# Fails unless strace's log $log shows a kill as call number $3 of $1 on the file $2 was entered
# (the last such call it saw); $4 names what was to be killed.
expect_killed_at() {
  local call=$1 name=$2 occurrence=$3 last
  grep -q 'killed by SIGKILL' "$log" || fail "$4 was not killed"
  last=$(calls_seen "$call" "$name" | awk -F'\t' '{ last = $3 } END { print last }') || exit 1
  [ "$last" = "$occurrence" ] || fail "killed at $call $name #${last:-none}, not #$occurrence"
}

# The module's next start in $dir loads the pool, leaves no copy or marker, and finds it wholly
# in the state $work/$1 ("before" or "after" $change).
check_next_start() {
  local expected=$1
  write_transfer "$dir"
  start_run "$dir"
  expect_menu_after_start
  leave_from_menu
  local left
  left=$(store_leftovers "$dir") || exit 1
  [ -z "$left" ] || fail "left after the next start: $left"
  same_state "$dir" "$work/$expected" && return
  same_state "$dir" "$work/before" && fail "the pool is as before $change, expected $expected"
  same_state "$dir" "$work/after" && fail "the pool is as after $change, expected $expected"
  fail "the pool is neither as before nor as after $change: $(pool_state "$dir" | tr '\n' ' ')"
}

# open, on a copy of the folder $1 that a kill left, finishes what the kill left before it hands
# the pool to a module (/bin/true here), or refuses what it then finds: either way no copy or
# marker stays, and the pool is wholly in the state $work/$2.
check_open() {
  local opened="$work/open" left
  copy_folder "$1" "$opened"
  "$pool_command" open --dir "$opened" --module /bin/true >/dev/null 2>&1 || true
  left=$(store_leftovers "$opened") || exit 1
  [ -z "$left" ] || fail "left after open: $left"
  same_state "$opened" "$work/$2" || fail "open did not find the pool in the state $2"
}

# The readers of the pool in $1, as a change left it (cut short with its marker whole, or not):
# results and history show the state $work/$2 ("before" or "after" the change), history's times
# aside.
check_readers() {
  local reader
  for reader in results history; do
    cmp -s <(shown_by "$reader" "$1") <(shown_by "$reader" "$work/$2") ||
      fail "$reader does not show the pool in the state $2: $(shown_by "$reader" "$1")"
  done
}
shown_by() {
  "$pool_command" "$1" --dir "$2" 2>&1 | sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]+ UTC  //'
}

# Runs "$1 CALL NAME OCCURRENCE EXPECTED" as a counted case for every call in the file $2 (as
# file_ops.pl lists them) that a kill can cut, but closes of descriptors never written: EXPECTED
# is $4 up to the marker's write at line $3, $5 after it.
each_kill_point() {
  local case_function=$1 ops=$2 marker_write=$3 before=$4 after=$5
  local index=0 call name occurrence kind expected
  while IFS=$'\t' read -r call name occurrence kind <&3; do
    index=$((index + 1))
    [ "$call" != close ] || [ "$kind" = written ] || continue
    expected=$after
    [ "$index" -gt "$marker_write" ] || expected=$before
    counted "$case_function" "$call" "$name" "$occurrence" "$expected"
  done 3<"$ops"
}
