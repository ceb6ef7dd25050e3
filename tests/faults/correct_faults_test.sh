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
# shellcheck source=../shell/faults.sh
. "$here/../shell/faults.sh"

require_tools tmux strace perl
without_leak_check

change="the correction"
another_game="UPDATE RESULTS OF ANOTHER GAME?"
# The correction: game 1, stored as won by team 1, won by team 2 instead.
correction=(correct 1 2)

set_up correct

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
  expect_killed_at "$call" "$name" "$occurrence" "the command (status $status)"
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
marker_write=$(marker_write_line "$work/ops")
[ -n "$marker_write" ] || fail "the correction wrote no marker"

each_kill_point kill_case "$work/ops" "$marker_write" before after

note "kills: $faults faults injected, $survived survived with the pool whole"
[ "$faults" -gt 0 ] || fail "no fault was injected"
[ "$survived" = "$faults" ]
