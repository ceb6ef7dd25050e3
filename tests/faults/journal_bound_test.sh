#!/usr/bin/env bash
# The journal is never the reason a result is not stored, and what check says of a journal leads
# somewhere, through the real module and front end:
#   - with NAME.LOG a few bytes short of its 4 MiB bound, the module stores a game: the oldest
#     lines move to NAME.LOG.1 in the same step, no line is lost or cut, check agrees and history
#     shows both files, the earlier first and saying so;
#   - check tells a journal that is not as the programs write it (a line that does not read, one
#     over its bound, lines out of time order, a NUL byte) naming the journal, and the remedy it
#     gives makes check agree; an emptied journal beside stored results is told, and the rebuild
#     it advises mends it.
# Usage: journal_bound_test.sh MODULE POOL_COMMAND SAMPLE_CSV_FOLDER. Exit 0 passed, 1 failed,
# 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
sample=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
require_tools tmux

set_up journal-bound

# The sample pool with games 1 and 2 entered, in the folder $1.
played_pool() {
  "$pool_command" create --dir "$1" --name OFFICE "$sample/teams.csv" "$sample/picks.csv" >/dev/null
  rm "$1/TRANSFER"
  "$pool_command" enter --dir "$1" 1 1 >/dev/null
  "$pool_command" enter --dir "$1" 2 3 >/dev/null
}

# Pads the journal of $1 at its start with copies of its first line (the set-up's) to $2 bytes
# at most.
pad_journal() {
  local log=$1/OFFICE.LOG
  perl -e 'use bytes; my ($line, $to, $size) = @ARGV;
           print "$line\n" x int(($to - $size) / (length($line) + 1));' \
    "$(head -n 1 "$log")" "$2" "$(stat -c %s "$log")" >"$log.padded"
  cat "$log" >>"$log.padded"
  mv "$log.padded" "$log"
}

# The module stores game 3 with a journal 200 bytes short of its bound.
full="$work/full"
played_pool "$full"
pad_journal "$full" $((4 * 1024 * 1024 - 200))
lines_before=$(wc -l <"$full/OFFICE.LOG")
store_game "$full" 5
"$pool_command" check --dir "$full" >"$work/check.out" 2>&1 || fail "check after the store: $(cat "$work/check.out")"
[ -s "$full/OFFICE.LOG.1" ] || fail "no OFFICE.LOG.1: the oldest lines did not move"
[ "$(stat -c %s "$full/OFFICE.LOG")" -le $((2 * 1024 * 1024)) ] || fail "OFFICE.LOG kept more than half its bound"
[ $(($(wc -l <"$full/OFFICE.LOG.1") + $(wc -l <"$full/OFFICE.LOG"))) = $((lines_before + 1)) ] ||
  fail "lines were lost or added when the oldest moved"
cut -f3 "$full/OFFICE.LOG" | tail -n 1 | grep -qx module || fail "the module's store is not the journal's last line"
"$pool_command" history --dir "$full" >"$work/history.out" || fail "history failed"
grep -q "are in OFFICE.LOG.1" "$work/history.out" || fail "history does not say where the earlier changes are"
[ "$(grep -c '  create  ' "$work/history.out")" -gt 1000 ] || fail "history leaves out the earlier lines"

failures=0
# Damages the played pool's journal with the command $2, expects check to refuse naming the
# journal and the text $3, then follows its advice ($4, a command run in the pool's folder) and
# expects check to agree.
expect_advice() {
  local label=$1 damage=$2 told=$3 remedy=$4 dir=$work/case
  rm -rf "$dir"
  played_pool "$dir"
  (cd "$dir" && eval "$damage")
  local status=0
  "$pool_command" check --dir "$dir" >"$work/check.out" 2>&1 || status=$?
  if [ "$status" != 1 ] || ! grep -q "OFFICE.LOG" "$work/check.out" || ! grep -qF "$told" "$work/check.out"; then
    echo "FAIL: $label: check (status $status) said:" >&2
    cat "$work/check.out" >&2
    failures=$((failures + 1))
    return
  fi
  (cd "$dir" && eval "$remedy") >/dev/null 2>&1
  if ! "$pool_command" check --dir "$dir" >"$work/check.out" 2>&1; then
    echo "FAIL: $label: check after '$remedy':" >&2
    cat "$work/check.out" >&2
    failures=$((failures + 1))
  fi
}
unread_advice="mv OFFICE.LOG OFFICE.LOG.bad"
expect_advice "a line that does not read" "echo garbage >>OFFICE.LOG" "$unread_advice" "$unread_advice"
expect_advice "a journal over its bound" "pad_journal . 4200000" "$unread_advice" "$unread_advice"
expect_advice "lines out of time order" \
  "sed -i '2s/^[^\t]*/2027-01-02T12:00:00Z/; 3s/^[^\t]*/2027-01-02T11:00:00Z/' OFFICE.LOG" \
  "out of time order" "$unread_advice"
expect_advice "a NUL byte" "perl -pi -e 's/pool set up/pool\\0set up/ if \$. == 1' OFFICE.LOG" \
  "NUL byte" "$unread_advice"
expect_advice "an emptied journal" ": >OFFICE.LOG" "is empty" "'$pool_command' rebuild"

[ "$failures" -eq 0 ] || exit 1
echo "passed: journal bound and advice"
