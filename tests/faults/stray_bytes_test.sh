#!/usr/bin/env bash
# Bytes from the keyboard that are no key at all never end the program: three bytes that are not
# UTF-8 (what three presses of a letter with an accent send from a Latin-1 terminal) at the menu
# and at a typed answer, and a paste of 10,000 random bytes into a typed entry. Afterwards the
# program sits idle (no spinning) and still answers its keys; only E ends it, with status 0.
# Usage: stray_bytes_test.sh PROGRAM LOCALE. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
export RUN_LOCALE=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools tmux perl

set_up stray
pool="$work/pool"

# The program is still running after the bytes, and waits without using the processor.
expect_idle_and_running() {
  local pid before after
  pid=$(program_pid)
  sleep 0.5
  [ ! -e "$run/status" ] || fail "the program ended with status $(run_status)"
  before=$(cpu_ticks "$pid")
  sleep 1
  after=$(cpu_ticks "$pid")
  [ $((after - before)) -le 10 ] || fail "the program used $((after - before)) ticks while idle"
}

# A fresh pool for each case.
fresh_pool() {
  rm -rf "$pool"
  write_pool "$pool"
}

send_three_times() {
  local i
  for i in 1 2 3; do
    send -H "$1"
    sleep 0.3
  done
}

at_menu() {
  local byte=$1
  fresh_pool
  start_run "$pool"
  wait_for_text "$menu_prompt"
  send_three_times "$byte"
  expect_idle_and_running
  # The menu still takes its choices: the results update's guard screen, and back.
  send 3
  wait_for_text "TO CONTINUE"
  send R Enter
  wait_for_text "$menu_prompt"
  leave_from_menu
}

# At the confirmation of a result; whatever the locale made of the bytes is taken back, and the
# result is stored as usual.
at_confirmation() {
  local byte=$1
  fresh_pool
  start_run "$pool"
  wait_for_text "$menu_prompt"
  open_game_entry
  send 1 Enter
  wait_for_text "IS THIS CORRECT?"
  send_three_times "$byte"
  expect_idle_and_running
  send BSpace BSpace BSpace Y Enter
  wait_for_text "UPDATE RESULTS OF ANOTHER GAME?"
  send N Enter
  wait_for_text "$menu_prompt"
  leave_from_menu
  [ "$(wc -l <"$pool/OFFICE.RES")" = 1 ] || fail "the result was not stored"
}

# 10,000 random bytes (the same each run; no line ends, so the entry stays open) pasted at the
# winning team question; F5 and ENTER then return to the menu as always.
pasted_noise() {
  fresh_pool
  perl -e 'srand(1990); my $out = "";
    while (length $out < 10000) { my $b = int rand 256; $out .= chr $b if $b != 10 && $b != 13 }
    print $out' >"$work/noise"
  start_run "$pool"
  wait_for_text "$menu_prompt"
  open_game_entry
  tmux -L "$socket" load-buffer -b noise "$work/noise"
  tmux -L "$socket" paste-buffer -b noise -d -t "$session"
  sleep 1
  expect_idle_and_running
  send F5 Enter
  wait_for_text "$menu_prompt"
  leave_from_menu
  [ ! -e "$pool/OFFICE.RES" ] || fail "a result was stored"
}

for byte in e9 80 ff; do
  counted at_menu "$byte"
  counted at_confirmation "$byte"
done
counted pasted_noise

note "$RUN_LOCALE: $faults cases of stray bytes, $survived passed"
[ "$survived" = "$faults" ]
