#!/usr/bin/env bash
# Two programs on one pool. While the module runs, a second module handed the same pool (a second
# TRANSFER) shows the disk error screen saying the pool is open elsewhere, deletes nothing and
# ends, and set-up refuses to replace the pool; the first module goes on storing, and every
# writer is refused whatever is done to POOL.LCK (removed, a link, a folder, a FIFO). Once the first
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
# The tiebreaker's guesses, so that tiebreak has a pool to change.
write_tiebreaker "$pool"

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
stored=$(folder_state "$pool")

# Whatever becomes of POOL.LCK (the file earlier versions locked) while the module runs, every
# writer is still refused and leaves the folder as it was.
writers=("tiebreak 45" "correct 1 2" "undo" "rebuild"
  "create --name OFFICE --date SEPT_7_2025 --overwrite $csv/teams.csv $csv/picks.csv")
outside="$work/outside"
mkdir -p "$outside"
refused=0
for swap in removed link folder fifo; do
  rm -rf "$pool/POOL.LCK"
  case $swap in
    link) : >"$outside/lock" && ln -s "$outside/lock" "$pool/POOL.LCK" ;;
    folder) mkdir "$pool/POOL.LCK" ;;
    fifo) mkfifo "$pool/POOL.LCK" ;;
  esac
  for writer in "${writers[@]}"; do
    # shellcheck disable=SC2086
    set -- $writer
    [ "$1" != create ] || set -- "${@/SEPT_7_2025/SEPT 7 2025}"
    set +e
    refusal=$("$pool_command" "$1" --dir "$pool" "${@:2}" 2>&1)
    status=$?
    set -e
    [ "$status" != 0 ] || fail "$1 changed the pool in use with POOL.LCK $swap"
    grep -qF "OFFICE is open in another program" <<<"$refusal" ||
      fail "$1 with POOL.LCK $swap said: $refusal"
    [ "$(folder_state "$pool")" = "$stored" ] || fail "$1 with POOL.LCK $swap changed the folder"
    refused=$((refused + 1))
  done
done

kill -KILL "$first_pid"
wait_for_exit_of "$first_pid"
end_run

# A FIFO left at POOL.LCK stops nobody once the pool is free.
start_run "$pool"
expect_menu_after_start
leave_from_menu
[ -e "$pool/OFFICE.RES" ] || fail "the first module's game is not in the pool"
"$pool_command" correct --dir "$pool" 1 2 >/dev/null || fail "correct failed on the free pool"
"$pool_command" tiebreak --dir "$pool" 45 >/dev/null || fail "tiebreak failed on the free pool"
[ -p "$pool/POOL.LCK" ] || fail "the FIFO at POOL.LCK was touched"
note "the second module, set-up and $refused writers with POOL.LCK removed or replaced were" \
  "refused; the pool opened again after the kill"
