#!/usr/bin/env bash
# The real front end's chances at the edges of what the machine gives it, on the largest pool
# (18 games, 90 participants), with ties:
#   memory_limit     with two games played (3^16 outcomes), under an address-space limit of
#                    50 MiB, --jobs 256 runs with the threads and tallies that fit and tells
#                    what --jobs 1 tells, or refuses saying so; never an abort;
#   progress_redrawn with one game played (3^17 outcomes, on one job a second or two), on a
#                    terminal the bar is drawn over itself, and a line shorter than the one
#                    before it (the time left going from two digits to one) leaves nothing of
#                    that one: every bar the terminal shows is one whole line as drawn. The
#                    command is stopped for a while early on, as on a busy machine, so that its
#                    estimate starts high and shrinks.
# Usage: chances_limits_test.sh MODULE POOL_COMMAND CASE (the module unused). Exit 0 passed,
# 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
pool_command=$(realpath "$2")
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

set_up chances-limits
write_large_pool "$work/pool" OFFICE
rm "$work/pool/TRANSFER"
"$pool_command" enter --dir "$work/pool" 1 1 >/dev/null

case_memory_limit() {
  "$pool_command" enter --dir "$work/pool" 2 4 >/dev/null
  # A sanitizer's build reserves far more than the limit for itself.
  if [[ $(ldd "$pool_command" 2>/dev/null) == *libasan* ]]; then
    echo "a sanitizer's build cannot run under an address-space limit" >&2
    exit 77
  fi
  "$pool_command" chances --ties --quiet --jobs 1 --dir "$work/pool" >"$work/one.txt" \
    2>/dev/null || fail "--jobs 1 failed without a limit"
  local status=0
  (
    ulimit -v 51200
    exec "$pool_command" chances --ties --quiet --jobs 256 --dir "$work/pool"
  ) >"$work/many.txt" 2>"$work/err.txt" || status=$?
  case $status in
    0) cmp -s "$work/one.txt" "$work/many.txt" ||
      fail "--jobs 256 under the limit told otherwise than --jobs 1: $(diff "$work/one.txt" "$work/many.txt" | head -5)" ;;
    1) grep -q "memory" "$work/err.txt" || fail "refused without saying why: $(cat "$work/err.txt")" ;;
    *) fail "--jobs 256 under the limit ended with status $status: $(tail -3 "$work/err.txt")" ;;
  esac
}

# Each state of the line the terminal showed, from the bytes written to it: a carriage return
# starts the line again and what follows overwrites what is there.
lines_shown() {
  perl -e '
    local $/; my $bytes = <STDIN>; my $line = ""; my $column = 0;
    for my $part (split /(\r|\n)/, $bytes) {
      if ($part eq "\r") { $column = 0; next }
      if ($part eq "\n") { print "$line\n" if length $line; $line = ""; $column = 0; next }
      next unless length $part;
      $line .= " " x ($column - length $line) if $column > length $line;
      substr($line, $column, length $part) = $part;
      $column += length $part;
      (my $shown = $line) =~ s/ +$//;
      print "$shown\n";
    }' <"$1"
}

case_progress_redrawn() {
  require_tools tmux perl
  # The program starts once the capture of the pane's output is in place.
  program=$pool_command
  {
    echo '#!/bin/sh'
    printf 'exec %q chances --ties --jobs 1 --dir %q >%q\n' "$pool_command" "$work/pool" \
      "$work/table.txt"
  } >"$work/chances.sh"
  chmod +x "$work/chances.sh"
  program="$work/chances.sh" START_GATE=1 start_run "$work"
  tmux -L "$socket" pipe-pane -o -t "$session" "cat >>'$work/out.bin'"
  touch "$run/go"
  local pid
  pid=$(program_pid)
  sleep 0.15
  kill -STOP "$pid"
  sleep 4
  kill -CONT "$pid"
  wait_limit=120 wait_for_end
  expect_status 0
  sleep 0.3
  lines_shown "$work/out.bin" | grep -F '%' >"$work/bars.txt" || fail "no progress bar was shown"
  local bar='^\[[#.]{20}\] +[0-9]+%(  about ([0-9]+ min )?[0-9]+ s left)?$'
  if grep -vE "$bar" "$work/bars.txt" >"$work/bad.txt"; then
    fail "the terminal showed bars with leftovers: $(head -3 "$work/bad.txt")"
  fi
  # The estimate did shrink from two digits to one, as the case means it to.
  grep -qE 'about [1-9][0-9] s left|min' "$work/bars.txt" && grep -qE 'about [0-9] s left' \
    "$work/bars.txt" || fail "the time left never went from two digits to one: $(cat "$work/bars.txt")"
  grep -q "Participant" "$work/table.txt" || fail "no table after the bar"
}

"case_$case_name"
