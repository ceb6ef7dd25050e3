#!/usr/bin/env bash
# Faults at every file operation of storing a game, in the real program under strace:
#   errors GAME    each call fails with the errors that fit it (a disk full, failing or read-only)
#   kills GAME     the program is killed (SIGKILL) as it enters each call
#   recovery       the start that completes an interrupted store fails, or is killed, at each of
#                  its own calls
#   links GAME     a symbolic link stands at a name the store creates (a copy, the marker, or
#                  POOL.LCK, which earlier versions locked, before the start), dangling or to a file outside the folder
# GAME is 1 (the first result: .RES and .STA do not exist yet) or 2 (every file is replaced).
# After each fault the next start must find the pool wholly as before the game or wholly as after
# it, byte for byte, with no copy or marker left.
# Usage: store_faults_test.sh PROGRAM MODE [GAME]. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
mode=$2
game=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
# shellcheck source=../shell/faults.sh
. "$here/../shell/faults.sh"

require_tools tmux strace perl

change="the game"
another_game="UPDATE RESULTS OF ANOTHER GAME?"
# The winning team of each game: team 1 in game 1, team 3 in game 2.
winner_of_game() { echo $((2 * $1 - 1)); }

set_up faults

# The errors that fit a call; a trailing + keeps the call failing from then on, as a full or
# read-only disk does. A close matters only where the descriptor was written.
errors_for() {
  local call=$1 name=$2 kind=$3
  case $call in
    openat) if [ "$kind" = write ]; then echo "ENOSPC+ EROFS+"; else echo "EMFILE"; fi ;;
    read) echo "EIO" ;;
    write) echo "ENOSPC+ EIO" ;;
    fsync | fdatasync) if [ "$name" = . ]; then echo "EIO"; else echo "EIO ENOSPC+"; fi ;;
    close) if [ "$kind" = written ]; then echo "EIO"; fi ;;
    rename*) echo "EROFS+ EIO" ;;
    unlink*) echo "EROFS+" ;;
  esac
}

# Starts the program on a copy of the state $1 with call number $4 of $2 on the file $3 ("." for
# the folder) failing with the errno $5 (from then on with a trailing +), or killed (SIGKILL).
# The fault is confined to that file: strace matches its name as the program passes it, and its
# full path behind a descriptor. Sets dir (the copy) and log (strace's log).
start_with_fault() {
  local state=$1 call=$2 name=$3 occurrence=$4 how=$5
  dir="$work/case"
  copy_state "$work/$state" "$dir"
  write_transfer "$dir"
  log="$work/strace.log"
  rm -f "$log"
  local inject="error=${how%+}:when=$occurrence"
  [ "$how" = "${how%+}" ] || inject+="+"
  [ "$how" != SIGKILL ] || inject="signal=SIGKILL:when=$occurrence"
  local paths=(-P "$name" -P "$dir/$name")
  [ "$name" != . ] || paths=(-P . -P "$dir")
  start_run "$dir" strace -f -qq -y -o "$log" "${paths[@]}" -e trace="$call" \
    -e inject="$call:$inject"
}

# After an injected error: the recovery screen with its heading, aimed at the right call (the
# first one strace marks as injected), and any key ends the program.
expect_error_screen() {
  local call=$1 name=$2 occurrence=$3 errno=${4%+}
  local shown hit
  shown=$(wait_for_either "$another_game" "$menu_prompt" "$recovery_prompt" "(ended)") || exit 1
  [ "$shown" = "$recovery_prompt" ] || fail "no recovery screen, but: $shown"
  pane_text | grep -qE "$(error_heading "$errno") AT [0-9]{4}" ||
    fail "expected the heading $(error_heading "$errno")"
  hit=$(calls_seen "$call" "$name" | awk -F'\t' '$4 == "injected" { print $3; exit }') || exit 1
  [ "$hit" = "$occurrence" ] || fail "the error did not hit $call $name #$occurrence (hit: ${hit:-none})"
  send x
  wait_for_end
  [ "$(run_status)" = 1 ] || fail "exit status $(run_status) after the recovery screen"
  end_run
}

# After an injected kill: the program is gone, killed as it entered the aimed call (the last
# one strace saw).
expect_killed() {
  local call=$1 name=$2 occurrence=$3
  local pid
  pid=$(program_pid) || exit 1
  wait_for_exit_of "$pid"
  wait_for_end
  expect_killed_at "$call" "$name" "$occurrence" "the program"
  end_run
}

# One store with a link planted at the name $1, pointing to $outside/$2: "kept" (a file outside the
# folder) or "missing". The lock file's link is there before the start, the others appear at the
# menu, as planted while the program runs. The store goes through without writing through the
# link: the link is gone (but at POOL.LCK, which nothing uses), its target keeps its bytes or stays
# missing.
link_case() {
  local name=$1 target=$2 shown left
  dir="$work/case"
  copy_state "$work/before" "$dir"
  rm -rf "$outside"
  mkdir -p "$outside"
  echo "outside the pool" >"$outside/kept"
  [ "$name" != POOL.LCK ] || ln -sf "$outside/$target" "$dir/$name"
  write_transfer "$dir"
  start_run "$dir"
  wait_for_text "$menu_prompt"
  [ "$name" = POOL.LCK ] || ln -sf "$outside/$target" "$dir/$name"
  enter_game "$(winner_of_game "$game")"
  shown=$(wait_for_either "$another_game" "$menu_prompt" "$recovery_prompt") || exit 1
  [ "$shown" != "$recovery_prompt" ] || fail "the store failed"
  [ "$shown" = "$menu_prompt" ] || send N Enter
  wait_for_text "$menu_prompt"
  leave_from_menu
  [ "$(cat "$outside/kept")" = "outside the pool" ] || fail "the file outside was written"
  [ ! -e "$outside/missing" ] || fail "the dangling link's target was created"
  # The lock is the folder's own: a link at the name earlier versions locked is left alone.
  if [ "$name" = POOL.LCK ]; then
    [ -L "$dir/$name" ] || fail "the link at POOL.LCK was removed"
    rm "$dir/$name"
  else
    [ ! -L "$dir/$name" ] || fail "the link is still there"
  fi
  left=$(store_leftovers "$dir") || exit 1
  [ -z "$left" ] || fail "left after the store: $left"
  same_state "$dir" "$work/after" || fail "the pool is not as after the game"
}

# One store under a fault, then the next start. $5: the state the pool must be found in.
store_case() {
  local call=$1 name=$2 occurrence=$3 how=$4 expected=$5
  start_with_fault before "$call" "$name" "$occurrence" "$how"
  wait_for_text "$menu_prompt"
  enter_game "$(winner_of_game "$game")"
  if [ "$how" = SIGKILL ]; then
    expect_killed "$call" "$name" "$occurrence"
  else
    expect_error_screen "$call" "$name" "$occurrence" "$how"
  fi
  check_next_start "$expected"
}

# One store killed as it enters call number $3 of $1 on the file $2, then the next start. $4: the
# state the pool must be found in.
kill_case() { store_case "$1" "$2" "$3" SIGKILL "$4"; }

# One start that completes an interrupted store under a fault, then the next start, which must
# complete it.
recovery_case() {
  local call=$1 name=$2 occurrence=$3 how=$4
  start_with_fault interrupted "$call" "$name" "$occurrence" "$how"
  if [ "$how" = SIGKILL ]; then
    expect_killed "$call" "$name" "$occurrence"
  else
    expect_error_screen "$call" "$name" "$occurrence" "$how"
  fi
  check_next_start after
}

# A clean run in the folder $1 under strace, logging to $2, with the keys of the function $3
# given at the menu.
traced_run() {
  local folder=$1 trace=$2
  write_transfer "$folder"
  start_run "$folder" strace -f -qq -y -o "$trace" -e trace="$traced"
  wait_for_text "$menu_prompt"
  "$3"
  leave_from_menu
}
keys_none() { :; }
keys_store() {
  local shown
  enter_game "$(winner_of_game "$game")"
  shown=$(wait_for_either "$another_game" "$menu_prompt" "$recovery_prompt") || exit 1
  [ "$shown" != "$recovery_prompt" ] || fail "the clean store failed"
  [ "$shown" = "$menu_prompt" ] || send N Enter
  wait_for_text "$menu_prompt"
}

# The states: "before" the game, "after" it (from a clean store), and the calls of that store.
ref="$work/ref"
write_pool "$ref"
for ((g = 1; g < game; g++)); do store_game "$ref" "$(winner_of_game "$g")"; done
copy_state "$ref" "$work/before"
traced_run "$ref" "$work/start.trace" keys_none
traced_run "$ref" "$work/store.trace" keys_store
copy_state "$ref" "$work/after"
! cmp -s "$work/before/OFFICE.CUR" "$work/after/OFFICE.CUR" || fail "the clean store changed nothing"

# The lock, the folder's own, is closed as the program ends, whatever it did: the closes of the
# folder (never written, and so never a kill point) are left out.
program_ops() { perl "$here/file_ops.pl" "$ref" | grep -v $'^close\t\.\t'; }
program_ops <"$work/start.trace" >"$work/start.ops"
program_ops <"$work/store.trace" >"$work/store.ops"
start_count=$(wc -l <"$work/start.ops")
head -n "$start_count" "$work/store.ops" | cmp -s - "$work/start.ops" ||
  fail "the store's run does not begin as a plain start does"
# The calls from the menu on; the first rename of a copy is where the new pool begins to show,
# and the marker's bytes are where a crash stops undoing the store.
tail -n +"$((start_count + 1))" "$work/store.ops" >"$work/ops"
first_rename=$(awk -F'\t' '$1 ~ /^rename/ { print NR; exit }' "$work/ops")
marker_write=$(marker_write_line "$work/ops")
# Without them every fault would have to leave the pool as it was.
op_count=$(wc -l <"$work/ops")
first_rename=${first_rename:-$((op_count + 1))}
marker_write=${marker_write:-$((op_count + 1))}

case $mode in
  errors)
    index=0
    while IFS=$'\t' read -r call name occurrence kind <&3; do
      index=$((index + 1))
      expected=after
      [ "$index" -ge "$first_rename" ] || expected=before
      for errno in $(errors_for "$call" "$name" "$kind"); do
        counted store_case "$call" "$name" "$occurrence" "$errno" "$expected"
      done
    done 3<"$work/ops"
    ;;
  kills)
    each_kill_point kill_case "$work/ops" "$marker_write" before after
    ;;
  recovery)
    # A store killed as it renames its first copy leaves the marker and every copy on the disk.
    IFS=$'\t' read -r call name occurrence kind < <(sed -n "${first_rename}p" "$work/ops")
    start_with_fault before "$call" "$name" "$occurrence" SIGKILL
    wait_for_text "$menu_prompt"
    enter_game "$(winner_of_game "$game")"
    expect_killed "$call" "$name" "$occurrence"
    copy_state "$dir" "$work/interrupted"
    [ -e "$work/interrupted/STORE.JNL" ] || fail "the interrupted store left no marker"

    # The calls of the start that completes it: those on the marker, the copies and the folder.
    copy_state "$work/interrupted" "$work/recovering"
    traced_run "$work/recovering" "$work/recover.trace" keys_none
    same_state "$work/recovering" "$work/after" || fail "a clean start did not complete the store"
    perl "$here/file_ops.pl" "$work/recovering" <"$work/recover.trace" |
      awk -F'\t' '$2 ~ /\.new$|^STORE\.JNL$|^\.$/' >"$work/recover.ops"
    [ -s "$work/recover.ops" ] || fail "the recovery made no calls"

    while IFS=$'\t' read -r call name occurrence kind <&3; do
      [ "$call" != close ] || [ "$kind" = written ] || continue
      for how in SIGKILL $(errors_for "$call" "$name" "$kind"); do
        counted recovery_case "$call" "$name" "$occurrence" "$how"
      done
    done 3<"$work/recover.ops"
    ;;
  links)
    outside="$work/outside"
    for name in OFFICE.RES.new OFFICE.STA.new OFFICE.CUR.new STORE.JNL POOL.LCK; do
      for target in kept missing; do
        counted link_case "$name" "$target"
      done
    done
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac

note "$mode: $faults faults injected, $survived survived with the pool whole"
[ "$faults" -gt 0 ] || fail "no fault was injected"
[ "$survived" = "$faults" ]
