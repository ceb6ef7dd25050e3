#!/usr/bin/env bash
# A kill at every file call of correcting a stored result, in the real front end under strace:
# scorvane-pool correct is killed (SIGKILL) as it enters each call it makes on the pool's folder.
# After each kill the module's next start must find the pool wholly as before the correction or
# wholly as after it, byte for byte, with no copy or marker left: before while the marker is not
# yet written whole, after from then on.
# Usage: correct_faults_test.sh MODULE POOL_COMMAND. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools tmux strace perl
# A sanitizer build's leak check cannot run under strace (it needs ptrace itself); the unit
# tests check for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

traced='openat,read,write,fsync,fdatasync,close,?rename,renameat,renameat2,?unlink,unlinkat'
another_game="UPDATE RESULTS OF ANOTHER GAME?"
# The correction: game 1, stored as won by team 1, won by team 2 instead.
correction=(correct 1 2)

set_up correct

copy_state() {
  rm -rf "$2"
  mkdir -p "$2"
  cp -a "$1"/. "$2"/
  rm -f "$2/TRANSFER"
}

# Whether the pool's files in $1 are byte for byte those of the state in $2.
same_state() {
  local f
  for f in OFFICE.CUR OFFICE.DAT OFFICE.RES OFFICE.STA; do
    if [ -e "$2/$f" ]; then
      cmp -s "$1/$f" "$2/$f" || return 1
    else
      [ ! -e "$1/$f" ] || return 1
    fi
  done
}

# The module's next start loads the pool, leaves no copy or marker, and finds it as expected.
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
  same_state "$dir" "$work/before" && fail "the pool is as before the correction, expected $expected"
  same_state "$dir" "$work/after" && fail "the pool is as after the correction, expected $expected"
  fail "the pool is neither as before nor as after: $(pool_state "$dir" | tr '\n' ' ')"
}

# The calls strace saw on the file, with their marks (file_ops.pl).
calls_seen() {
  perl "$here/file_ops.pl" "$dir" <"$log" | awk -F'\t' -v c="$1" -v n="$2" '$1 == c && $2 == n'
}

# One correction killed as it enters call number $3 of $1 on the file $2 ("." for the folder),
# then the module's next start. $4: the state the pool must be found in.
kill_case() {
  local call=$1 name=$2 occurrence=$3 expected=$4
  dir="$work/case"
  copy_state "$work/before" "$dir"
  log="$work/strace.log"
  rm -f "$log"
  local paths=(-P "$name" -P "$dir/$name")
  [ "$name" != . ] || paths=(-P . -P "$dir")
  local status=0
  (cd "$dir" && exec strace -f -qq -y -o "$log" "${paths[@]}" -e trace="$call" \
    -e inject="$call:signal=SIGKILL:when=$occurrence" "$pool_command" "${correction[@]}") \
    >"$work/out" 2>&1 || status=$?
  grep -q 'killed by SIGKILL' "$log" || fail "the command was not killed (status $status)"
  local last
  last=$(calls_seen "$call" "$name" | awk -F'\t' '{ last = $3 } END { print last }') || exit 1
  [ "$last" = "$occurrence" ] || fail "killed at $call $name #${last:-none}, not #$occurrence"
  check_next_start "$expected"
}

# Before: the module stores team 1's win in game 1 and team 3's in game 2.
ref="$work/ref"
write_pool "$ref"
for team in 1 3; do
  write_transfer "$ref"
  start_run "$ref"
  wait_for_text "$menu_prompt"
  enter_game "$team"
  wait_for_text "$another_game"
  send N Enter
  wait_for_text "$menu_prompt"
  leave_from_menu
done
copy_state "$ref" "$work/before"

# After: a clean correction, whose calls are the ones to kill it at.
(cd "$ref" && strace -f -qq -y -o "$work/correct.trace" -e trace="$traced" "$pool_command" \
  "${correction[@]}") >"$work/out" 2>&1 || fail "the clean correction failed: $(cat "$work/out")"
copy_state "$ref" "$work/after"
! cmp -s "$work/before/OFFICE.RES" "$work/after/OFFICE.RES" || fail "the clean correction changed nothing"
perl "$here/file_ops.pl" "$ref" <"$work/correct.trace" >"$work/ops"
marker_write=$(awk -F'\t' '$1 == "write" && $2 == "STORE.JNL" { print NR; exit }' "$work/ops")
[ -n "$marker_write" ] || fail "the correction wrote no marker"

index=0
while IFS=$'\t' read -r call name occurrence kind <&3; do
  index=$((index + 1))
  [ "$call" != close ] || [ "$kind" = written ] || continue
  expected=after
  [ "$index" -gt "$marker_write" ] || expected=before
  counted kill_case "$call" "$name" "$occurrence" "$expected"
done 3<"$work/ops"

note "kills: $faults faults injected, $survived survived with the pool whole"
[ "$faults" -gt 0 ] || fail "no fault was injected"
[ "$survived" = "$faults" ]
