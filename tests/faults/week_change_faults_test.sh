#!/usr/bin/env bash
# A kill at every file call of a change of a pool's stored results, in the real front end under
# strace: scorvane-pool correct (game 1, stored as won by team 1, won by team 2 instead), enter
# (a scores file with the points of games 2 and 3, the last game's total recorded for the
# tiebreaker), undo, rebuild (of standings spoilt by hand) or tiebreak is killed (SIGKILL) as it
# enters each call it makes on the pool's folder. After each kill open (on a copy, handing the
# pool to a module) and the module's next start must find the pool wholly as before the change
# or wholly as after it, byte for byte, its journal telling just the changes the pool holds, with
# no copy or marker left: before while the marker is not yet written whole, after from then on.
# Usage: week_change_faults_test.sh MODULE POOL_COMMAND correct|enter|undo|rebuild|tiebreak.
# Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
kind=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
# shellcheck source=../shell/faults.sh
. "$here/../shell/faults.sh"

require_tools tmux strace perl
without_leak_check

another_game="UPDATE RESULTS OF ANOTHER GAME?"
set_up "$kind"
case $kind in
  correct)
    change="the correction"
    change_command=(correct 1 2)
    stored_before=(1 3)
    ;;
  enter)
    change="the entry"
    printf 'Home,Points,Away,Points\nCHARLIE,21,DELTA,17\nECHO,FOXTROT,20,20\n' >"$work/scores.csv"
    change_command=(enter --from "$work/scores.csv" --tiebreak)
    stored_before=(1)
    ;;
  undo | rebuild)
    change="the $kind"
    change_command=("$kind")
    stored_before=(1 3)
    ;;
  tiebreak)
    change="the tiebreaker's total"
    change_command=(tiebreak 45)
    stored_before=(1)
    ;;
  *) fail "no change $kind" ;;
esac

# One change killed as it enters call number $3 of $1 on the file $2 ("." for the folder), then
# the module's next start. $4: the state the pool must be found in.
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
    -e inject="$call:signal=SIGKILL:when=$occurrence" "$pool_command" "${change_command[@]}") \
    >"$work/out" 2>&1 || status=$?
  expect_killed_at "$call" "$name" "$occurrence" "the command (status $status)"
  check_readers "$dir" "$expected"
  check_open "$dir" "$expected"
  check_next_start "$expected"
}

# Before: the module stores the wins of the teams in stored_before; the entry's and the
# tiebreak's pool has the participants' guesses of the last game's total.
ref="$work/ref"
write_pool "$ref"
case $kind in enter | tiebreak) records 4,-1 1,40 2,38 3,51 4,45 >"$ref/OFFICE.TIE" ;; esac
for team in "${stored_before[@]}"; do
  write_transfer "$ref"
  start_run "$ref"
  wait_for_text "$menu_prompt"
  enter_game "$team"
  wait_for_text "$another_game"
  send N Enter
  wait_for_text "$menu_prompt"
  leave_from_menu
done
[ "$kind" != rebuild ] || records 1,0,0,0 2,0,0,0 3,0,0,0 4,0,0,0 >"$ref/OFFICE.STA"
copy_state "$ref" "$work/before"

# After: a clean change, whose calls are the ones to kill it at.
(cd "$ref" && strace -f -qq -y -o "$work/change.trace" -e trace="$traced" "$pool_command" \
  "${change_command[@]}") >"$work/out" 2>&1 || fail "the clean change failed: $(cat "$work/out")"
copy_state "$ref" "$work/after"
[ "$(wc -l <"$work/after/OFFICE.LOG")" = "$(($(wc -l <"$work/before/OFFICE.LOG") + 1))" ] ||
  fail "the clean change added no line to the journal: $(cat "$work/out")"
if [ "$kind" = enter ]; then
  head -1 "$work/after/OFFICE.TIE" | grep -q '^4,40' || fail "the entry recorded no total: $(cat "$work/out")"
fi
perl "$here/file_ops.pl" "$ref" <"$work/change.trace" >"$work/ops"
marker_write=$(marker_write_line "$work/ops")
[ -n "$marker_write" ] || fail "the change wrote no marker"

each_kill_point kill_case "$work/ops" "$marker_write" before after

note "kills: $faults faults injected, $survived survived with the pool whole"
[ "$faults" -gt 0 ] || fail "no fault was injected"
[ "$survived" = "$faults" ]
