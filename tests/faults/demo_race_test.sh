#!/usr/bin/env bash
# Two `demo` runs started together in one folder each lay the sample pool in a folder of their
# own: each run's mkdir is held back half a second under strace, so that both have looked for a
# free name before either makes one. Both succeed, one in scorvane-demo, the other in
# scorvane-demo-2, each with a whole pool.
# Usage: demo_race_test.sh MODULE POOL_COMMAND (the module unused). Exit 0 passed, 1 failed,
# 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
require_tools strace

set_up demo-race
cd "$work"
pids=()
for run in 1 2; do
  strace -f -qq -o /dev/null -e trace=mkdir,mkdirat -e inject=mkdir,mkdirat:delay_enter=500000 \
    "$pool_command" demo --module /bin/true >"$work/demo$run.out" 2>&1 &
  pids+=($!)
  track_pid "$!"
done
failures=0
for run in 1 2; do
  wait "${pids[run - 1]}" || {
    echo "FAIL: demo run $run: $(cat "$work/demo$run.out")" >&2
    failures=$((failures + 1))
  }
done
for folder in scorvane-demo scorvane-demo-2; do
  "$pool_command" check --dir "$folder" >/dev/null 2>&1 || {
    echo "FAIL: no whole pool in $folder" >&2
    failures=$((failures + 1))
  }
done
[ "$failures" -eq 0 ] || exit 1
echo "passed: two demos at once"
