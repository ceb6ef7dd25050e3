#!/usr/bin/env bash
# Hostile bytes in a pool's names never reach the terminal as control codes. The team and
# participant names hold escape sequences (clear the screen, set the window title, reset the
# terminal, ask it for the cursor position, their 8-bit forms) and every byte from 1 to 31 and
# from 127 to 255 but Ctrl-Z; the game list of the results update and the name list of the pick
# listing show them. Every byte the program sends to the terminal is captured and checked: the
# only escape sequences are the terminal's own, no other control byte is there, and the bytes
# above 127 are whole UTF-8 characters (none at all outside a UTF-8 locale) that are not 8-bit
# controls either. The names themselves show as glyphs.
# Usage: terminal_bytes_test.sh PROGRAM LOCALE. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
export RUN_LOCALE=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools tmux perl

set_up faults
pool="$work/pool"
mkdir -p "$pool"

# The hostile names, as the bytes of the .DAT file's quoted texts: four escape sequences, their
# 8-bit forms, then every byte of 1 to 31 and 127 to 255 (but Ctrl-Z, the end of a file) eight
# to a name.
hostile_names() {
  perl -e '
    my @names = ("\e[2J", "\e]0;title\a", "\ec", "\e[6n", "\x9b" . "2J", "\x9d" . "0;title\x9c");
    my @bytes = grep { $_ != 26 } (1 .. 31, 127 .. 255);
    push @names, join("", map { chr } splice(@bytes, 0, 8)) while @bytes;
    print "$_\0" for @names;'
}
mapfile -d "" -t names < <(hostile_names)
[ "${#names[@]}" -le 36 ] || fail "more hostile names than teams"

write_transfer "$pool"
participants=${#names[@]}
records "$participants,36,0,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"" >"$pool/OFFICE.CUR"
{
  for ((t = 1; t <= 36; t++)); do
    name=${names[t - 1]:-TEAM $t}
    records "\"$name\",\"T$t\""
  done
  for ((p = 1; p <= participants; p++)); do
    line="\"${names[p - 1]}\""
    for ((g = 1; g <= 18; g++)); do line+=",$((2 * g - 1)),$g"; done
    records "$line"
  done
  records '"SUB","P1","P2","P3","C1","C2"'
} >"$pool/OFFICE.DAT"

# The program starts once the capture of the pane's output is in place.
export START_GATE=1
start_run "$pool"
tmux -L "$socket" pipe-pane -o -t "$session" "cat >>'$work/out.bin'"
touch "$run/go"
wait_for_text "$menu_prompt"

open_game_entry
sleep 0.3
game_list=$(pane_text)
# The return key of the results update rings the bell: the one bell allowed, between these two
# points of the capture.
bell_from=$(stat -c %s "$work/out.bin")
send F5 Enter
wait_for_text "$menu_prompt"
sleep 0.3
bell_to=$(stat -c %s "$work/out.bin")
send 6
wait_for_text "Enter the Individual's number here:"
sleep 0.3
name_list=$(pane_text)
send F5 Enter
wait_for_text "$menu_prompt"
title=$(pane_format '#{pane_title}')
leave_from_menu

[ "$title" != title ] || fail "a name set the terminal's title"
if [ "$RUN_LOCALE" = C.UTF-8 ]; then
  # The escape character shows as its glyph, an arrow, followed by the rest of the sequence.
  for shown in "←[2J" "←]0;title•" "←c" "←[6n"; do
    grep -qF -- "$shown" <<<"$game_list" || fail "the game list does not show $shown"
    grep -qF -- "$shown" <<<"$name_list" || fail "the name list does not show $shown"
  done
fi
grep -qF "TEAM 36" <<<"$game_list" || fail "the game list is not whole"

utf8=0
[ "$RUN_LOCALE" != C.UTF-8 ] || utf8=1
perl "$here/terminal_bytes.pl" "$work/out.bin" "$utf8" "$bell_from" "$bell_to" ||
  fail "control codes reached the terminal"
note "passed: hostile names in the $RUN_LOCALE locale"
