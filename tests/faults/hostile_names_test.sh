#!/usr/bin/env bash
# Names that come from the file system or the command line reach the terminal with their control
# codes made visible: a stray file whose name before .CUR holds a clipboard write (ESC ] 52 ... BEL),
# a pool named so, and --dir values with a screen clear, a bell and the 8-bit CSI (U+009B). Every
# byte the front end writes to stdout and stderr is checked: no control byte but the line end, no
# C1 character, and the name is told as its codes (\x1B).
# Usage: hostile_names_test.sh MODULE POOL_COMMAND (the module unused). Exit 0 passed, 1 failed.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
require_tools perl

set_up hostile-names
clipboard=$'\e]52;c;SGVsbG8=\a'
clear=$'\e[2J'
csi=$'\xc2\x9b'

# office/: the OFFICE pool and a stray file named after no pool of it; named/: the same pool
# under the clipboard-writing name alone.
write_pool "$work/office"
rm "$work/office/TRANSFER"
cp "$work/office/OFFICE.CUR" "$work/office/${clipboard}X.CUR"
mkdir "$work/named"
cp "$work/office/OFFICE.DAT" "$work/named/${clipboard}X.DAT"
cp "$work/office/OFFICE.CUR" "$work/named/${clipboard}X.CUR"

failures=0
# Runs the front end with the words given after the case's name; its stdout and stderr together
# must hold no control code and must show the name's escape as \x1B (or the CSI as \u009B).
expect_visible() {
  local label=$1
  shift
  local output=$work/output
  "$pool_command" "$@" >"$output" 2>&1 </dev/null || true
  local faults
  faults=$(perl -CSD -ne '
    print "control byte ", sprintf("%02X", ord $1), "\n" while /([\x00-\x09\x0B-\x1F\x7F-\x9F])/g;
    print "not UTF-8\n" if /\x{FFFD}/;' <"$output" 2>&1)
  if [ -n "$faults" ] || ! grep -qE '\\(x[0-9A-F]{2}|u009B)' "$output"; then
    echo "FAIL: $label: ${faults:-the name is not shown as its codes}" >&2
    cat -v "$output" >&2
    failures=$((failures + 1))
  fi
}

for line in history check open results "enter 1 1"; do
  read -r subcommand words <<<"$line"
  # shellcheck disable=SC2086
  expect_visible "$subcommand beside a stray file" $subcommand --dir "$work/office" $words
  # shellcheck disable=SC2086
  expect_visible "$subcommand of the pool so named" $subcommand --dir "$work/named" \
    "${clipboard}X" $words
done
expect_visible "check of the one pool, so named" check --dir "$work/named"
for folder in "$clear" $'bell\a' "${csi}2J" "$work/office/${clipboard}"; do
  expect_visible "--dir $(printf %q "$folder")" history --dir "$folder"
  expect_visible "--dir=$(printf %q "$folder") of check" check "--dir=$folder"
done
expect_visible "an unexpected word" results --dir "$work/office" OFFICE "$clear"

[ "$failures" -eq 0 ] || exit 1
echo "passed: hostile names"
