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

command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }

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

set_up "$case_name"
"case_$case_name"
echo "passed: $case_name"
