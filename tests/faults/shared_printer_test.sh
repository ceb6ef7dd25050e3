#!/usr/bin/env bash
# One printer file shared by two folders, as the README shares it: b/LPT1 is a link to a/LPT1.
# The module in a/ prints and ends; `pdf --dir a --clear` reads a/LPT1 and converts it; while it
# converts (held at its listing of the PDF files, whose pipe the test keeps full) the module in b/
# prints. The printout that came in after the reading is kept in a/LPT1, whole, for the next run,
# which converts it.
# Usage: shared_printer_test.sh MODULE POOL_COMMAND. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
require_tools tmux

set_up shared-printer
write_pool "$work/a"
write_pool "$work/b"
ln -s "$work/a/LPT1" "$work/b/LPT1"
mkdir "$work/out"

# Prints the spreadsheet (one copy) in the current run and waits until a/LPT1 has grown and the
# module has closed it (a/LPT1 is free of its lock).
print_one_copy() {
  local before=0
  [ ! -e "$work/a/LPT1" ] || before=$(stat -c %s "$work/a/LPT1")
  send 2
  wait_for_text "COPIES TO PRINT:"
  send 1 Enter
  wait_until "the printout never came into a/LPT1" printed_since "$before"
}
printed_since() {
  [ -e "$work/a/LPT1" ] && [ "$(stat -c %s "$work/a/LPT1")" -gt "$1" ] &&
    flock -n "$work/a/LPT1" true && pane_shows "$menu_prompt"
}

start_run "$work/a"
wait_for_text "$menu_prompt"
print_one_copy
leave_from_menu
read_size=$(stat -c %s "$work/a/LPT1")
[ "$read_size" -gt 0 ] || fail "the module in a/ printed nothing"

start_run "$work/b"
session_b=$session
wait_for_text "$menu_prompt"

# pdf's listing goes into a pipe that is full, so that it waits there, after its reading and
# before the clearing, until the test reads the pipe.
mkfifo "$work/listing.fifo"
exec 3<>"$work/listing.fifo"
head -c 65536 /dev/zero >&3
"$pool_command" pdf --dir "$work/a" -o "$work/out/week" --clear >"$work/listing.fifo" \
  2>"$work/pdf.err" &
pdf=$!
track_pid "$pdf"
wait_until "pdf made no PDF file" test -s "$work/out/week-1.pdf"

session=$session_b
print_one_copy
grown=$(stat -c %s "$work/a/LPT1")
[ "$grown" -gt "$read_size" ] || fail "the module in b/ printed nothing into a/LPT1"

cat "$work/listing.fifo" >/dev/null &
drain=$!
exec 3>&-
pdf_status=0
wait "$pdf" || pdf_status=$?
kill "$drain" 2>/dev/null || true
wait "$drain" 2>/dev/null || true
[ "$pdf_status" = 0 ] || fail "pdf --clear: status $pdf_status: $(cat "$work/pdf.err")"
[ ! -e "$work/out/week-2.pdf" ] || fail "pdf converted more than the one printout it read"

kept=$(stat -c %s "$work/a/LPT1")
[ "$kept" = $((grown - read_size)) ] ||
  fail "a/LPT1 holds $kept bytes after the clear; the $((grown - read_size)) printed since the reading were to stay"
[ -L "$work/b/LPT1" ] && [ "$(readlink "$work/b/LPT1")" = "$work/a/LPT1" ] || fail "b/LPT1 is no longer the link"
[ ! -e "$work/a/LPT1.new" ] || fail "a/LPT1.new was left behind"

# The module in b/ prints on into the kept file; the next run converts both printouts.
print_one_copy
leave_from_menu
"$pool_command" pdf --dir "$work/a" -o "$work/out/next" --clear >"$work/next.out" 2>&1 ||
  fail "the next pdf --clear failed: $(cat "$work/next.out")"
[ -s "$work/out/next-2.pdf" ] && [ ! -e "$work/out/next-3.pdf" ] ||
  fail "the next run did not convert the two printouts of b/: $(cat "$work/next.out")"
[ "$(stat -c %s "$work/a/LPT1")" = 0 ] || fail "a/LPT1 was not emptied by the next run"
echo "passed: shared printer"
