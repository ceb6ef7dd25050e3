#!/usr/bin/env bash
# Two programs on one pool. While the module runs, a second module handed the same pool (a second
# TRANSFER) shows the disk error screen saying the pool is open elsewhere, deletes nothing and
# ends, and set-up refuses to replace the pool; the first module goes on storing. Once the first
# is killed (SIGKILL, so nothing of it runs to let the pool go), the pool opens again.
# Usage: pool_lock_test.sh PROGRAM POOL_COMMAND SAMPLE_CSV_FOLDER. Exit 0 passed, 1 failed,
# 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
csv=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }

set_up lock
pool="$work/pool"
write_pool "$pool"

# The folder byte for byte, as a listing of names and checksums.
folder_state() { (cd "$1" && find . -maxdepth 1 -type f ! -name POOL.LCK -printf '%f\n' | sort |
  while read -r f; do echo "$f $(cksum <"$f")"; done); }

start_run "$pool"
first_session=$session first_run=$run
wait_for_text "$menu_prompt"
first_pid=$(program_pid)

write_transfer "$pool"
handed=$(folder_state "$pool")
start_run "$pool"
wait_for_text "$recovery_prompt"
pane_text | grep -qF "DISK ERROR 70 AT 1202" || fail "not the disk error screen of a locked pool"
pane_text | grep -qF "OFFICE is open in another program." || fail "the screen does not say why"
send x
wait_for_end
expect_status 1
end_run
[ "$(folder_state "$pool")" = "$handed" ] || fail "the second module changed the folder"

set +e
refusal=$("$pool_command" create --dir "$pool" --name OFFICE --date "SEPT 7 2025" --overwrite \
  "$csv/teams.csv" "$csv/picks.csv" 2>&1)
status=$?
set -e
[ "$status" != 0 ] || fail "set-up replaced a pool that is open"
grep -qF "OFFICE is open in another program" <<<"$refusal" || fail "set-up said: $refusal"
[ "$(folder_state "$pool")" = "$handed" ] || fail "the refused set-up changed the folder"

# The first module still has its pool, and stores a game into it.
session=$first_session run=$first_run
enter_game 1
wait_for_text "UPDATE RESULTS OF ANOTHER GAME?"
send N Enter
wait_for_text "$menu_prompt"
kill -KILL "$first_pid"
wait_for_exit_of "$first_pid"
end_run

start_run "$pool"
expect_menu_after_start
leave_from_menu
[ -e "$pool/OFFICE.RES" ] || fail "the first module's game is not in the pool"
note "the second module and set-up were refused; the pool opened again after the kill"
