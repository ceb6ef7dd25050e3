#!/usr/bin/env bash
# A store cut short, then every other program on the pool. The module is killed (SIGKILL, under
# strace) as it renames each copy of a game's store in turn (.RES, .STA, .CUR, the journal),
# leaving its marker whole and the files some old, some new; set-up over the pool (create --overwrite) is killed likewise as it
# renames its first copy. On each of these folders, compared with the pool as the store leaves
# it once done:
#   - every reader (results, check, chances, export) says byte for byte what it says of the
#     finished store, with status 0, and changes nothing;
#   - every writer (tiebreak, correct, undo, rebuild, create --overwrite) finishes the store
#     first, so that it leaves byte for byte what it leaves after the finished one, with no copy
#     or marker;
#   - the module's next start finds the finished store.
# Usage: cut_store_test.sh MODULE POOL_COMMAND SAMPLE_CSV_FOLDER. Exit 0 passed, 1 failed,
# 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
csv=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
# shellcheck source=../shell/faults.sh
. "$here/../shell/faults.sh"

require_tools tmux strace perl
without_leak_check

another_game="UPDATE RESULTS OF ANOTHER GAME?"
set_up cut-store

readers=("results" "check" "chances --csv" "export --out OUT")
writers=("tiebreak 45" "correct 1 2" "undo" "rebuild" "create --overwrite")

# Runs the subcommand $2 (with its arguments, split at blanks) on the pool in the folder $1,
# writing what it says and its status to $3; an export writes into $1-out. create gets the sample
# files of a new pool.
run_command() {
  local dir=$1 out=$3 status=0
  # shellcheck disable=SC2206
  local words=($2)
  words=("${words[@]/#OUT/$dir-out}")
  [ "${words[0]}" != create ] ||
    words+=(--name OFFICE --date "SEPT 7 2025" "$csv/teams.csv" "$csv/picks.csv")
  (cd "$dir" && "$pool_command" "${words[@]}") >"$out" 2>&1 || status=$?
  sed -i "s#$dir#DIR#g" "$out"
  echo "status $status" >>"$out"
}

# The folder $1, names and bytes, as one listing; of the journal, what its lines tell after
# their time.
listing() { (cd "$1" && find . -type f ! -name TRANSFER -printf '%f\n' | sort |
  while read -r f; do
    if [ "$f" = OFFICE.LOG ]; then echo "$f $(cut -f2- "$f" | cksum)"; else echo "$f $(cksum <"$f")"; fi
  done); }

# Every program on copies of the cut folder $work/$1 against the finished one $work/$2.
compare_programs() {
  local cut=$1 done=$2 command
  for command in "${readers[@]}"; do
    counted compare_reader "$cut" "$done" "$command"
  done
  for command in "${writers[@]}"; do
    counted compare_writer "$cut" "$done" "$command"
  done
  counted compare_start "$cut" "$done"
}

compare_reader() {
  local cut=$1 done=$2 command=$3
  rm -rf "$work/r-cut" "$work/r-cut-out" "$work/r-done" "$work/r-done-out"
  copy_folder "$work/$cut" "$work/r-cut"
  copy_folder "$work/$done" "$work/r-done"
  run_command "$work/r-cut" "$command" "$work/said-cut"
  run_command "$work/r-done" "$command" "$work/said-done"
  cmp -s "$work/said-cut" "$work/said-done" ||
    fail "$command on $cut: $(diff "$work/said-done" "$work/said-cut" | head -20)"
  [ ! -d "$work/r-done-out" ] || [ "$(listing "$work/r-cut-out")" = "$(listing "$work/r-done-out")" ] ||
    fail "$command on $cut wrote other files than on $done"
  [ "$(listing "$work/r-cut")" = "$(listing "$work/$cut")" ] || fail "$command changed $cut"
}

compare_writer() {
  local cut=$1 done=$2 command=$3 left
  copy_folder "$work/$cut" "$work/w-cut"
  copy_folder "$work/$done" "$work/w-done"
  run_command "$work/w-cut" "$command" "$work/said-cut"
  run_command "$work/w-done" "$command" "$work/said-done"
  cmp -s "$work/said-cut" "$work/said-done" ||
    fail "$command on $cut: $(diff "$work/said-done" "$work/said-cut" | head -20)"
  left=$(store_leftovers "$work/w-cut") || exit 1
  [ -z "$left" ] || fail "$command on $cut left $left"
  [ "$(listing "$work/w-cut")" = "$(listing "$work/w-done")" ] ||
    fail "$command on $cut left other files than on $done"
}

compare_start() {
  local cut=$1 done=$2 left
  copy_folder "$work/$cut" "$work/s-cut"
  copy_folder "$work/$done" "$work/s-done"
  for dir in "$work/s-cut" "$work/s-done"; do
    write_transfer "$dir"
    start_run "$dir"
    expect_menu_after_start
    leave_from_menu
  done
  left=$(store_leftovers "$work/s-cut") || exit 1
  [ -z "$left" ] || fail "the module's start on $cut left $left"
  [ "$(listing "$work/s-cut")" = "$(listing "$work/s-done")" ] ||
    fail "the module's start on $cut left other files than on $done"
}

# The pool with team 1's win in game 1, the tiebreaker's guesses beside it: "before". Then a clean
# store of game 2 (team 3) under strace: "after", and the calls it made.
ref="$work/ref"
write_pool "$ref"
write_tiebreaker "$ref"
store_game "$ref" 1
copy_state "$ref" "$work/before"
write_transfer "$ref"
start_run "$ref" strace -f -qq -y -o "$work/store.trace" -e trace="$traced"
wait_for_text "$menu_prompt"
enter_game 3
wait_for_text "$another_game"
send N Enter
wait_for_text "$menu_prompt"
leave_from_menu
copy_state "$ref" "$work/after"
! same_state "$work/before" "$work/after" || fail "the clean store changed nothing"
perl "$here/file_ops.pl" "$ref" <"$work/store.trace" | awk -F'\t' '$1 ~ /^rename/' >"$work/renames"
[ "$(wc -l <"$work/renames")" -ge 3 ] || fail "the store renamed fewer than its three files"

# The module killed as it renames each copy in turn: the first, after one, and so on.
cuts=()
while IFS=$'\t' read -r call name occurrence kind <&3; do
  dir="$work/case"
  copy_state "$work/before" "$dir"
  write_transfer "$dir"
  log="$work/kill.trace"
  start_run "$dir" strace -f -qq -y -o "$log" -P "$name" -P "$dir/$name" -e trace="$call" \
    -e inject="$call:signal=SIGKILL:when=$occurrence"
  wait_for_text "$menu_prompt"
  enter_game 3
  wait_until "the module was not killed" grep -q 'killed by SIGKILL' "$log"
  wait_for_end
  end_run
  [ -e "$dir/STORE.JNL" ] || fail "the store killed at $call $name left no marker"
  cut="cut-$name"
  copy_state "$dir" "$work/$cut"
  cuts+=("$cut")
done 3<"$work/renames"

for cut in "${cuts[@]}"; do compare_programs "$cut" after; done

# Set-up over the pool killed as it renames its first copy; finished, the new pool.
copy_folder "$work/before" "$work/setup"
(cd "$work/setup" && strace -f -qq -y -o "$work/setup.trace" -e trace="$traced" "$pool_command" \
  create --overwrite --name OFFICE --date "SEPT 7 2025" "$csv/teams.csv" "$csv/picks.csv") \
  >/dev/null || fail "the clean set-up failed"
copy_state "$work/setup" "$work/new"
IFS=$'\t' read -r call name occurrence kind < <(perl "$here/file_ops.pl" "$work/setup" \
  <"$work/setup.trace" | awk -F'\t' '$1 ~ /^rename/' | head -1)
copy_folder "$work/before" "$work/case"
set +e
(cd "$work/case" && strace -f -qq -y -o "$work/kill.trace" -P "$name" -P "$work/case/$name" \
  -e trace="$call" -e inject="$call:signal=SIGKILL:when=$occurrence" "$pool_command" create \
  --overwrite --name OFFICE --date "SEPT 7 2025" "$csv/teams.csv" "$csv/picks.csv") >/dev/null 2>&1
set -e
grep -q 'killed by SIGKILL' "$work/kill.trace" || fail "the set-up was not killed at $call $name"
[ -e "$work/case/STORE.JNL" ] || fail "the set-up killed at $call $name left no marker"
copy_state "$work/case" "$work/cut-setup"
compare_programs cut-setup new

note "cut stores: $faults programs run on ${#cuts[@]} cut stores and a cut set-up," \
  "$survived did as on the finished store"
[ "$faults" -gt 0 ] || fail "nothing was run"
[ "$survived" = "$faults" ]
