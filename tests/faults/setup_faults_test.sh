#!/usr/bin/env bash
# Setting up a pool over an old one (create --overwrite), killed (SIGKILL) as it enters each of its
# calls on the folder's files, under strace. The next set-up in the folder (without --overwrite)
# completes or undoes what the killed one left, then refuses, since a pool is there; the folder
# must then hold wholly the old pool or wholly the new one, byte for byte, with no copy or marker
# left. So must the module's next start, and open, on copies of what the kill left. A kill up to the
# marker's write leaves the old pool, any later one the new pool.
# Usage: setup_faults_test.sh PROGRAM POOL_COMMAND SAMPLE_CSV_FOLDER. Exit 0 passed, 1 failed,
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

change="the set-up"
set_up setup-faults

# The old pool: three games' results and standings, its hand-over taken by the module.
write_pool "$work/old"
rm "$work/old/TRANSFER"
sed -i 's/^4,6,0,/4,6,3,/' "$work/old/OFFICE.CUR"
records 1,2,4 3,4,3 6,5,7 >"$work/old/OFFICE.RES"
records 1,4,0,6 2,7,0,6 3,0,7,6 4,3,0,6 >"$work/old/OFFICE.STA"

# Runs the set-up in the folder $1 under the command prefix given after it.
set_up_pool() {
  local folder=$1 overwrite=$2
  shift 2
  "$@" "$pool_command" create --dir "$folder" --name OFFICE --date "SEPT 7 2025" ${overwrite:+"$overwrite"} \
    "$csv/teams.csv" "$csv/picks.csv"
}

# Whether the pool's files in $1, its hand-over file with them, are byte for byte those in $2, and
# its journal tells the same changes.
same_pool() {
  same_files "$1" "$2" OFFICE.CUR OFFICE.DAT OFFICE.RES OFFICE.STA TRANSFER &&
    same_journal "$1" "$2"
}

copy_folder "$work/old" "$work/new"
set_up_pool "$work/new" --overwrite strace -f -qq -y -o "$work/clean.trace" -e trace="$traced" \
  >/dev/null
[ -e "$work/new/TRANSFER" ] && [ ! -e "$work/new/OFFICE.RES" ] || fail "the clean set-up failed"
perl "$here/file_ops.pl" "$work/new" <"$work/clean.trace" >"$work/ops"
marker_write=$(marker_write_line "$work/ops")
[ -n "$marker_write" ] || fail "the set-up wrote no marker"

# Kills the set-up at call number $3 of $1 on the file $2 ("." for the folder), then sets up
# again without --overwrite and compares. $4: the pool the folder must hold.
kill_case() {
  local call=$1 name=$2 occurrence=$3 expected=$4 dir="$work/case" log="$work/kill.trace"
  copy_folder "$work/old" "$dir"
  local paths=(-P "$name" -P "$dir/$name")
  [ "$name" != . ] || paths=(-P . -P "$dir")
  set +e
  set_up_pool "$dir" --overwrite strace -f -qq -y -o "$log" "${paths[@]}" -e trace="$call" \
    -e inject="$call:signal=SIGKILL:when=$occurrence" >/dev/null 2>&1
  set -e
  expect_killed_at "$call" "$name" "$occurrence" "the set-up"

  # The module started on what the kill left finishes it first; so does open, handing it over.
  check_open "$dir" "$expected"
  local killed=$dir
  dir="$work/start"
  copy_folder "$killed" "$dir"
  check_next_start "$expected"
  dir=$killed

  local refusal left
  refusal=$(set_up_pool "$dir" "" 2>&1) && fail "the next set-up did not refuse: $refusal"
  grep -qF "already exists" <<<"$refusal" || fail "the next set-up said: $refusal"
  left=$(store_leftovers "$dir") || exit 1
  [ -z "$left" ] || fail "left after the next set-up: $left"
  same_pool "$dir" "$work/$expected" && return
  same_pool "$dir" "$work/old" && fail "the folder holds the old pool, expected the $expected one"
  same_pool "$dir" "$work/new" && fail "the folder holds the new pool, expected the $expected one"
  fail "the folder holds neither the old pool nor the new one"
}

each_kill_point kill_case "$work/ops" "$marker_write" old new

note "kills: $faults set-ups killed, $survived left wholly the old pool or the new one"
[ "$faults" -gt 0 ] || fail "no call was found to kill at"
[ "$survived" = "$faults" ]
