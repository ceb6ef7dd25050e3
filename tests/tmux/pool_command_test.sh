#!/usr/bin/env bash
# The front end starting the real module on a real terminal (tmux at 80 x 25).
# Usage: pool_command_test.sh FRONT_END MODULE CASE. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
front_end=$(realpath "$1")
module=$(realpath "$2")
case_name=$3
here=$(dirname "$0")
samples=$(realpath "$here/../../sample/csv")
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools tmux

# Runs the front end with these arguments, from the scratch folder, as the program of a new run.
start_front_end() {
  {
    echo '#!/bin/sh'
    printf 'exec %q' "$front_end"
    printf ' %q' "$@"
    echo
  } >"$work/front_end.sh"
  chmod +x "$work/front_end.sh"
  program="$work/front_end.sh" start_run "$work"
}

# create --start: the new pool is handed over and the module shows its menu on it.
case_create_start_shows_the_menu() {
  mkdir "$work/pool"
  start_front_end create --dir pool --name OFFICE --start --module "$module" \
    "$samples/teams.csv" "$samples/picks.csv"
  wait_for_text "$menu_prompt"
  [ ! -e "$work/pool/TRANSFER" ] || fail "the module did not take over TRANSFER"
  send E
  wait_for_end
  expect_status 0
  expect_terminal_restored
}

# A pool made from the sample files in $work/pool, as create leaves it (TRANSFER written), in the
# colours 15 on 4, border 12.
create_pool() {
  mkdir -p "$work/pool"
  "$front_end" create --dir "$work/pool" --name OFFICE --colours 15,4,12 \
    "$samples/teams.csv" "$samples/picks.csv" >/dev/null || fail "create failed"
}

# open after E: the module has deleted TRANSFER; open hands the pool over again, in its colours.
case_open_after_exit() {
  create_pool
  program=$module start_run "$work/pool"
  wait_for_text "$menu_prompt"
  send E
  wait_for_end
  [ ! -e "$work/pool/TRANSFER" ] || fail "TRANSFER is still there after the module"
  start_front_end open --dir pool --module "$module"
  wait_for_text "$menu_prompt"
  local colours
  colours=$(sgr_parameters "$(pane_rows_with_colours 4)")
  # 15 on 4: bright white on red.
  grep -qx 41 <<<"$colours" && grep -qx 97 <<<"$colours" || fail "not the pool's colours: $colours"
  send E
  wait_for_end
  expect_status 0
}

# The module started without a hand-over ends on its file handling screen, which stays, and a line
# after it tells how to open a pool; open then starts it on the pool.
case_open_after_error_exit() {
  create_pool
  rm "$work/pool/TRANSFER"
  program=$module start_run "$work/pool"
  wait_for_text "$recovery_prompt"
  local shown
  shown=$(pane_text | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
  grep -qF "FILE HANDLING ERROR 53" <<<"$shown" || fail "not the file handling screen"
  send x
  wait_for_end
  expect_status 1
  expect_terminal_restored
  wait_for_text "scorvane-pool open"
  local after
  after=$(pane_text)
  grep -qF "FILE HANDLING ERROR 53" <<<"$after" || fail "the recovery screen did not stay"
  grep -qxF "No pool was handed over (no TRANSFER here); open one with: scorvane-pool open" \
    <<<"$after" || fail "no hint line of its own"
  start_front_end open --dir pool --module "$module"
  wait_for_text "$menu_prompt"
  send E
  wait_for_end
  expect_status 0
}

# While the module has the pool open, a second open is refused and writes nothing; once the module
# has ended, open works again.
case_open_locked_pool() {
  create_pool
  start_front_end open --dir pool --module "$module"
  wait_for_text "$menu_prompt"
  local first_session=$session first_run=$run
  start_front_end open --dir pool --module "$module"
  wait_for_end
  expect_status 1
  pane_text | grep -qxF "scorvane-pool: OFFICE is open in another program; nothing was written" ||
    fail "no message"
  [ ! -e "$work/pool/TRANSFER" ] || fail "TRANSFER was written"
  session=$first_session run=$first_run
  send E
  wait_for_end
  expect_status 0
  start_front_end open --dir pool --module "$module"
  wait_for_text "$menu_prompt"
  send E
  wait_for_end
  expect_status 0
}

# A pool that is not there: refused with a message, nothing written, the module not started.
case_open_missing_pool() {
  create_pool
  rm "$work/pool/TRANSFER"
  start_front_end open --dir pool --module "$module" NOPE
  wait_for_end
  expect_status 1
  pane_text | grep -qF "scorvane-pool: no pool NOPE in pool (no NOPE.CUR)" || fail "no message"
  [ ! -e "$work/pool/TRANSFER" ] || fail "TRANSFER was written"
}

# pdf --clear: refused while the module has the pool open (it may still print to LPT1), which
# is left whole; once the module has ended, LPT1 is converted and then emptied.
case_pdf_clear_waits_for_the_module() {
  create_pool
  printf '\033@STANDINGS\f' >"$work/pool/LPT1"
  start_front_end open --dir pool --module "$module"
  wait_for_text "$menu_prompt"
  local status=0 said
  said=$("$front_end" pdf --dir "$work/pool" -o "$work/held" --clear 2>&1) || status=$?
  [ "$status" = 1 ] || fail "pdf --clear beside the module: status $status"
  grep -qF "is open in another program, which may still print to LPT1" <<<"$said" ||
    fail "no message: $said"
  [ -s "$work/pool/LPT1" ] || fail "LPT1 was emptied while the module had the pool"
  [ ! -e "$work/held-1.pdf" ] || fail "converted although refused"
  send E
  wait_for_end
  expect_status 0
  said=$("$front_end" pdf --dir "$work/pool" -o "$work/week1" --clear) || fail "pdf --clear failed"
  [ "$said" = "$work/week1-1.pdf
emptied $work/pool/LPT1" ] || fail "not what pdf said: $said"
  [ -f "$work/pool/LPT1" ] && [ ! -s "$work/pool/LPT1" ] || fail "LPT1 not emptied"
}

set_up "$case_name"
"case_$case_name"
echo "passed: $case_name"
