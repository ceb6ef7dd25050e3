#!/usr/bin/env bash
# A damaged pool through the real front end: every subcommand that reads the pool names the file
# in its folder and says what to do, in place of the bare error.
# Usage: damaged_pool_test.sh FRONT_END SAMPLES. Exit 0 passed, 1 failed.
set -euo pipefail
front_end=$(realpath "$1")
samples=$(realpath "$2")
here=$(dirname "$0")
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
set_up damaged

# A pool with one result stored, in $work/week1.
"$front_end" create --dir "$work/week1" --name OFFICE "$samples/teams.csv" "$samples/picks.csv" \
  >/dev/null || fail "create failed"
records 1,2,4 >"$work/week1/OFFICE.RES"
sed -i 's/^20,28,0,/20,28,1,/' "$work/week1/OFFICE.CUR"
"$front_end" rebuild --dir "$work/week1" >/dev/null || fail "rebuild failed"
cp -a "$work/week1" "$work/whole"

rebuild_advice="scorvane-pool rebuild --dir week1"
copy_advice="put back a copy of it from before the damage, or make the pool again"

# The file cut short, the subcommands that read it, what each must say after the file's name.
cases=(
  "OFFICE.STA|export season chances check|$rebuild_advice"
  "OFFICE.DAT|export season chances results check|$copy_advice"
  "OFFICE.CUR|export season chances results check|$copy_advice"
)
cd "$work"
for entry in "${cases[@]}"; do
  IFS='|' read -r file commands advice <<<"$entry"
  rm -rf week1 && cp -a whole week1
  head -c 40 "whole/$file" >"week1/$file"
  for command in $commands; do
    case $command in
      export) arguments=(export --dir week1 --out out) ;;
      season) arguments=(season week1 --out out) ;;
      *) arguments=("$command" --dir week1) ;;
    esac
    status=0
    "$front_end" "${arguments[@]}" >output 2>&1 || status=$?
    [ "$status" = 1 ] || fail "$command with $file cut short: status $status"
    grep -qF "week1/$file" output || fail "$command with $file cut short names no file: $(cat output)"
    grep -qF "$advice" output || fail "$command with $file cut short: no advice: $(cat output)"
    [ ! -e out ] || fail "$command with $file cut short wrote out/"
  done
done
echo "passed"
