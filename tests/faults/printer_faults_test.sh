#!/usr/bin/env bash
# Faults of the printer in the real program under strace, for one printout: the open of LPT1
# and its first, middle and last write fail. LPT1 is a plain file here, so its failures are disk
# errors and end the program; on a FIFO (a printer device) a write fault offers to continue.
# Every time the paper holds exactly what was printed before the fault, and the pool's files are
# untouched.
# Usage: printer_faults_test.sh PROGRAM REPORT (spreadsheet, picks, standings or results).
# Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
report=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools tmux strace perl

set_up faults

# The keys of the printout from the menu; stops early where a recovery screen comes up. Returns
# once the module has taken the last key: until then the menu's prompt can stand on the screen
# beside the question, and a look at the pane would take it for the menu come back.
start_printout() {
  local last
  case $report in
    spreadsheet)
      send 2
      last="COPIES TO PRINT:"
      next_question "$last" || return 0
      send 1 Enter
      ;;
    picks)
      send 6
      last="Enter the Individual's number here:"
      next_question "$last" || return 0
      send 1 Enter
      ;;
    standings)
      send 1
      next_question "SENT TO THE PRINTER  (P)" || return 0
      send P Enter
      last="ENTER THE NUMBER OF COPIES REQUIRED"
      next_question "$last" || return 0
      send 1 Enter
      ;;
    results)
      send 5
      next_question "SENT TO THE PRINTER  (P)" || return 0
      send P Enter
      last="THEN PRESS ANY KEY TO START PRINTING"
      next_question "$last" || return 0
      send x
      ;;
    *) fail "unknown report $report" ;;
  esac
  wait_until "the module never took the answer to: $last" answer_taken "$last"
}
answer_taken() { ! pane_shows "$1"; }

# The pool with one stored game (the standings and the results list need one).
pool="$work/pool"
write_pool "$pool"
store_game "$pool" 1
pool_before=$(pool_state "$pool")

# The clean printout, and the bytes each of its writes handed to LPT1.
write_transfer "$pool"
start_run "$pool" strace -f -qq -o "$work/reference.trace" -P LPT1 -P "$pool/LPT1" -e trace=write
wait_for_text "$menu_prompt"
start_printout
wait_for_text "$menu_prompt"
leave_from_menu
mv "$pool/LPT1" "$work/reference.lpt"
mapfile -t write_sizes < <(sed -nE 's/^[0-9]+ +write\(.*\) += ([0-9]+)$/\1/p' "$work/reference.trace")
writes=${#write_sizes[@]}
[ "$writes" -ge 3 ] || fail "the printout took only $writes writes"
total=0
for size in "${write_sizes[@]}"; do total=$((total + size)); done
[ "$total" = "$(stat -c %s "$work/reference.lpt")" ] || fail "the writes do not add up to the printout"
note "$report: $writes writes, $total bytes"

# The bytes of the first $1 writes.
printed_before() {
  local count=0 i
  for ((i = 0; i < $1; i++)); do count=$((count + write_sizes[i])); done
  echo "$count"
}

# The printout with call number $2 of $1 on LPT1 failing with $3 (from then on with a trailing
# +): the recovery screen, aimed at that call, LPT1 holding what came before it, the pool as it was.
printer_case() {
  local call=$1 occurrence=$2 how=$3
  local errno=${how%+} when=$occurrence
  [ "$how" = "$errno" ] || when+="+"
  rm -f "$pool/LPT1"
  write_transfer "$pool"
  start_run "$pool" strace -f -qq -y -o "$work/fault.trace" -P LPT1 -P "$pool/LPT1" \
    -e trace="$call" -e inject="$call:error=$errno:when=$when"
  wait_for_text "$menu_prompt"
  start_printout
  local shown hit
  shown=$(wait_for_either "$menu_prompt" "$recovery_prompt") || exit 1
  [ "$shown" = "$recovery_prompt" ] || fail "no recovery screen; the printout went on"
  pane_text | grep -qE "$(error_heading "$errno") AT [0-9]{4}" ||
    fail "expected the heading $(error_heading "$errno")"
  hit=$(grep -E "^[0-9]+ +$call\(" "$work/fault.trace" | grep -n 'INJECTED' | head -1 | cut -d: -f1) ||
    exit 1
  [ "$hit" = "$occurrence" ] || fail "the error did not hit $call #$occurrence (hit: ${hit:-none})"
  send x
  wait_for_end
  [ "$(run_status)" = 1 ] || fail "exit status $(run_status) after the recovery screen"
  end_run

  local expected=0
  [ "$call" = openat ] || expected=$(printed_before $((occurrence - 1)))
  local got=0
  [ ! -e "$pool/LPT1" ] || got=$(stat -c %s "$pool/LPT1")
  [ "$got" = "$expected" ] || fail "LPT1 holds $got bytes, expected the first $expected"
  [ "$got" = 0 ] || cmp -s -n "$expected" "$pool/LPT1" "$work/reference.lpt" ||
    fail "LPT1 is not the beginning of the printout"
  [ "$(pool_state "$pool")" = "$pool_before" ] || fail "the pool's files changed"

  write_transfer "$pool"
  start_run "$pool"
  expect_menu_after_start
  leave_from_menu
}

# On a printer device (a FIFO with a reader) a write fault is the device screen, and "C" goes
# back to the menu with the part printed so far delivered.
device_case() {
  local occurrence=$1
  rm -f "$pool/LPT1"
  mkfifo "$pool/LPT1"
  cat "$pool/LPT1" >"$work/paper" &
  local reader=$!
  disown
  track_pid "$reader"
  write_transfer "$pool"
  start_run "$pool" strace -f -qq -o /dev/null -P LPT1 -P "$pool/LPT1" \
    -e trace=write -e inject="write:error=EIO:when=$occurrence"
  wait_for_text "$menu_prompt"
  start_printout
  local shown
  shown=$(wait_for_either "$menu_prompt" "$recovery_prompt") || exit 1
  [ "$shown" = "$recovery_prompt" ] || fail "no recovery screen; the printout went on"
  pane_text | grep -qE "DEVICE ERROR 25 AT [0-9]{4}" || fail "expected the device screen"
  pane_text | grep -qF "C - To continue the program." || fail "no offer to continue"
  send C
  wait_for_text "$menu_prompt"
  wait_for_exit_of "$reader"
  local expected
  expected=$(printed_before $((occurrence - 1)))
  [ "$(stat -c %s "$work/paper")" = "$expected" ] || fail "the paper holds $(stat -c %s "$work/paper") bytes, expected $expected"
  cmp -s -n "$expected" "$work/paper" "$work/reference.lpt" || fail "the paper is not the beginning of the printout"
  leave_from_menu
  [ "$(pool_state "$pool")" = "$pool_before" ] || fail "the pool's files changed"
  rm -f "$pool/LPT1"
}

middle=$(((writes + 1) / 2))
counted printer_case openat 1 EROFS+
counted printer_case openat 1 EACCES+
for occurrence in 1 "$middle" "$writes"; do
  counted printer_case write "$occurrence" ENOSPC+
  counted printer_case write "$occurrence" EIO
done
counted device_case "$middle"

note "$report: $faults faults injected, $survived survived with the paper and the pool as expected"
[ "$survived" = "$faults" ]
