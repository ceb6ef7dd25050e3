#!/usr/bin/env bash
# Without /proc (a chroot, a sandbox: here a mount namespace with an empty /proc), the command
# cannot tell its own folder; it must then not take the current folder for it. In a folder that
# anyone could have written into, the plugins (the PDF converter, the web service) are planted
# where the installed tree's would be relative to it (../lib/ARCH/scorvane) and beside it, and a
# module `scorvane` there and in a pool's folder: `pdf`, `picks sheet`, `serve` and `open` run
# none of them, and refuse with a reason.
# Usage: no_proc_test.sh POOL_COMMAND PLANTED_PLUGIN PLUGIN_DIR_FROM_BIN PLUGIN_FILE...
# Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
pool_command=$(realpath "$1")
planted=$(realpath "$2")
plugin_dir=$3
plugin_files=("${@:4}")
program=$pool_command
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
require_tools unshare
unshare -rm true 2>/dev/null || { echo "cannot make a mount namespace here" >&2; exit 77; }

set_up no-proc
shared=$work/shared/tmp
mkdir -p "$shared/$plugin_dir" "$shared/pool"
for plugin_file in "${plugin_files[@]}"; do
  cp "$planted" "$shared/$plugin_dir/$plugin_file"
  cp "$planted" "$shared/$plugin_file"
done
for folder in "$shared" "$shared/pool"; do
  printf '#!/bin/sh\n: >PLANTED-RAN\n' >"$folder/scorvane"
  chmod +x "$folder/scorvane"
done
write_pool "$shared/pool"
rm "$shared/pool/TRANSFER"
printf '\x1bE\x1b&l0OSTANDINGS\r\n\x0c\x1bE' >"$shared/LPT1"
printf 'Team,Short\nHarbor Gulls,HAR\nLakeside Otters,LAK\n' >"$work/teams.csv"

# Runs the command in $shared with /proc hidden; its status in $status, its messages in
# $work/err.
without_proc() {
  status=0
  (cd "$shared" && PATH=/usr/bin:/bin unshare -rm sh -c 'mount -t tmpfs none /proc && exec "$@"' \
    sh "$pool_command" "$@") >/dev/null 2>"$work/err" || status=$?
}

failures=0
expect_refused_without_planted() {
  local label=$1
  if [ -n "$(find "$shared" -name PLANTED-RAN)" ]; then
    echo "FAIL: $label ran a part planted in the current folder" >&2
    failures=$((failures + 1))
  elif [ "$status" -ne 1 ] || [ ! -s "$work/err" ]; then
    echo "FAIL: $label: status $status, expected a refusal with its reason: $(cat "$work/err")" >&2
    failures=$((failures + 1))
  fi
  find "$shared" -name PLANTED-RAN -delete
}

[ -z "$(cd "$shared" && unshare -rm sh -c 'mount -t tmpfs none /proc && ls /proc')" ] ||
  fail "/proc is not hidden in the namespace"
mkdir "$shared/out"
without_proc pdf --dir . -o out/page
expect_refused_without_planted "pdf"
without_proc picks sheet --teams "$work/teams.csv" -o "$shared/sheet.pdf"
expect_refused_without_planted "picks sheet"
without_proc serve --listen 127.0.0.1:0 --forms . --dir pool
expect_refused_without_planted "serve"
without_proc open --dir pool
expect_refused_without_planted "open"

[ "$failures" -eq 0 ] || exit 1
echo "passed: no /proc"
