#!/usr/bin/env bash
# Setting up a pool over an old one (create --overwrite), killed (SIGKILL) as it enters each of its
# calls on the folder's files, under strace. The next set-up in the folder (without --overwrite)
# completes or undoes what the killed one left, then refuses, since a pool is there; the folder
# must then hold wholly the old pool or wholly the new one, byte for byte, with no copy or marker
# left. A kill up to the marker's write leaves the old pool, any later one the new pool.
# Usage: setup_faults_test.sh PROGRAM POOL_COMMAND SAMPLE_CSV_FOLDER. Exit 0 passed, 1 failed,
# 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
pool_command=$(realpath "$2")
csv=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools strace perl
# A sanitizer build's leak check cannot run under strace (it needs ptrace itself); the unit
# tests check for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

traced='openat,read,write,fsync,fdatasync,close,?rename,renameat,renameat2,?unlink,unlinkat'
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

# Whether the pool's files in $1 are byte for byte those in $2.
same_pool() {
  local f
  for f in OFFICE.CUR OFFICE.DAT OFFICE.RES OFFICE.STA TRANSFER; do
    if [ -e "$2/$f" ]; then
      cmp -s "$1/$f" "$2/$f" || return 1
    else
      [ ! -e "$1/$f" ] || return 1
    fi
  done
}

copy_folder() { rm -rf "$2" && mkdir -p "$2" && cp -a "$1"/. "$2"/; }

copy_folder "$work/old" "$work/new"
set_up_pool "$work/new" --overwrite strace -f -qq -y -o "$work/clean.trace" -e trace="$traced" \
  >/dev/null
[ -e "$work/new/TRANSFER" ] && [ ! -e "$work/new/OFFICE.RES" ] || fail "the clean set-up failed"
perl "$here/file_ops.pl" "$work/new" <"$work/clean.trace" >"$work/ops"
marker_write=$(awk -F'\t' '$1 == "write" && $2 == "STORE.JNL" { print NR; exit }' "$work/ops")
[ -n "$marker_write" ] || fail "the set-up wrote no marker"

# Kills the set-up at call number $3 of $1 on the file $2 ("." for the folder), then sets up
# again without --overwrite and compares. $4: the pool the folder must hold.
kill_case() {
  local call=$1 name=$2 occurrence=$3 expected=$4 dir="$work/case" log="$work/kill.trace" last
  copy_folder "$work/old" "$dir"
  local paths=(-P "$name" -P "$dir/$name")
  [ "$name" != . ] || paths=(-P . -P "$dir")
  set +e
  set_up_pool "$dir" --overwrite strace -f -qq -y -o "$log" "${paths[@]}" -e trace="$call" \
    -e inject="$call:signal=SIGKILL:when=$occurrence" >/dev/null 2>&1
  set -e
  grep -q 'killed by SIGKILL' "$log" || fail "the set-up was not killed"
  last=$(perl "$here/file_ops.pl" "$dir" <"$log" |
    awk -F'\t' -v c="$call" -v n="$name" '$1 == c && $2 == n { last = $3 } END { print last }')
  [ "$last" = "$occurrence" ] || fail "killed at $call $name #${last:-none}, not #$occurrence"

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

index=0
while IFS=$'\t' read -r call name occurrence kind <&3; do
  index=$((index + 1))
  [ "$call" != close ] || [ "$kind" = written ] || continue
  expected=new
  [ "$index" -gt "$marker_write" ] || expected=old
  counted kill_case "$call" "$name" "$occurrence" "$expected"
done 3<"$work/ops"

note "kills: $faults set-ups killed, $survived left wholly the old pool or the new one"
[ "$faults" -gt 0 ] || fail "no call was found to kill at"
[ "$survived" = "$faults" ]
