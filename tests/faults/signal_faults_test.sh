#!/usr/bin/env bash
# The real program told to stop, or losing its terminal, at four moments: while the menu waits,
# during a line entry, during a printout, and while a game is being stored.
#   SIGTERM  sent to the program in a live pane: it ends, and the pane is back to the shell with
#            the terminal's settings and normal screen restored.
#   SIGHUP   the pane is closed under it: it ends.
# Either way the pool is wholly as before (or, for the store, wholly as after the game: a store
# under way is finished first), and no process is left.
# Usage: signal_faults_test.sh PROGRAM MOMENT SIGNAL (MOMENT: menu, entry, printout, store;
# SIGNAL: TERM or HUP). Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
moment=$2
signal=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools tmux strace perl

# How long the program may take to end once told.
end_limit=5

set_up faults
pool="$work/pool"

# The state a clean store of game 1 leaves, for the store moment.
expected_state() {
  if [ "$moment" != store ]; then
    pool_state "$pool"
    return
  fi
  local ref="$work/ref"
  write_pool "$ref"
  store_game "$ref" 1
  pool_state "$ref"
}

# Brings the program to the moment; notes in $work/others the processes that must end with it.
reach_moment() {
  case $moment in
    menu)
      start_run "$pool"
      wait_for_text "$menu_prompt"
      ;;
    entry)
      start_run "$pool"
      wait_for_text "$menu_prompt"
      send 3
      wait_for_text "TO CONTINUE"
      send H O Y
      wait_for_text "HOY"
      ;;
    printout)
      # Ten copies of the spreadsheet of a full pool to a printer that takes 64 bytes at a time,
      # far slower than the program sends: the printout is still under way when the signal comes.
      mkfifo "$pool/LPT1"
      perl -e 'while (sysread(STDIN, $b, 64)) { syswrite(STDOUT, $b); select(undef, undef, undef, 0.05) }' \
        <"$pool/LPT1" >"$work/paper" &
      track_pid $!
      # The reader is ours, not the program's: it is stopped once the program has ended (the pipe
      # may still hold a minute of its slow reading).
      echo $! >"$work/reader"
      disown
      start_run "$pool"
      wait_for_text "$menu_prompt"
      print_spreadsheet 10
      wait_until "nothing reached the printer" test -s "$work/paper"
      ;;
    store)
      # The sync of the new standings file is held for two seconds: the signal comes while the
      # store is under way.
      start_run "$pool" strace -f -qq -o /dev/null -P "$pool/OFFICE.STA.new" -e trace=fsync \
        -e inject=fsync:delay_exit=2000000
      wait_for_text "$menu_prompt"
      enter_game 1
      wait_until "the store never began" test -e "$pool/OFFICE.STA.new"
      sleep 0.2
      [ -e "$pool/OFFICE.STA.new" ] || fail "the store was over before the signal"
      pgrep -P "$(pane_format '#{pane_pid}')" strace >>"$work/others"
      ;;
    *) fail "unknown moment $moment" ;;
  esac
}

if [ "$moment" = printout ]; then write_large_pool "$pool" OFFICE; else write_pool "$pool"; fi
expected=$(expected_state)
before=$(pool_state "$pool")
: >"$work/others"
reach_moment
pid=$(program_pid) || exit 1

case $signal in
  TERM) kill -TERM "$pid" ;;
  HUP) tmux -L "$socket" kill-window -t "$session" ;;
  *) fail "unknown signal $signal" ;;
esac
wait_limit=$end_limit wait_until "the program was still running ${end_limit}s after SIG$signal" \
  gone "$pid"
if [ -s "$work/reader" ]; then kill "$(cat "$work/reader")" 2>/dev/null || true; fi
while read -r other; do wait_for_exit_of "$other"; done <"$work/others"

if [ "$signal" = TERM ]; then
  wait_for_end
  [ "$(run_status)" = 1 ] || fail "exit status $(run_status) after SIGTERM"
  expect_terminal_restored
  if pane_text | grep -qF "The Scorvane"; then fail "the program's screen stayed on the terminal"; fi
  end_run
fi

[ "$(pool_state "$pool")" = "$expected" ] ||
  fail "the pool is not as expected: $(pool_state "$pool" | tr '\n' ' ')"
[ "$moment" != store ] || [ "$expected" != "$before" ] || fail "the store changed nothing"
left=$(store_leftovers "$pool")
[ -z "$left" ] || fail "left behind: $left"
note "passed: SIG$signal at the $moment"
