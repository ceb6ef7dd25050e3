#!/usr/bin/env bash
# Pool files edited or grown by hand, through the real front end:
#   - .RES records that are not games of the pool (a game twice, teams beyond the pool, two teams
#     that do not meet) are refused, naming the record, by export, season and chances alike;
#   - a file larger than a pool's file can be (a sparse 3 GiB .STA or .DAT) is refused by its size
#     before it is read, under a memory limit of 512 MiB, by check, export, chances and results
#     (which reads no .STA);
#   - rebuild with .RES missing or empty while .CUR counts games refuses and says what to do,
#     and --drop-missing counts only what .RES holds;
#   - an export whose disk fills leaves its --out folder as it was.
# Every refusal has status 1, says what it refuses and leaves the pool's folder as it was.
# Usage: hand_edited_pool_test.sh MODULE POOL_COMMAND (the module unused). Exit 0 passed,
# 1 failed.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

set_up hand-edited

# The OFFICE pool with two games stored: team 1 won game 1, team 3 game 2.
played() {
  local dir=$1
  write_pool "$dir"
  rm "$dir/TRANSFER"
  sed -i 's/^4,6,0,/4,6,2,/' "$dir/OFFICE.CUR"
  records 1,2,4 3,4,4 >"$dir/OFFICE.RES"
  "$pool_command" rebuild --dir "$dir" >/dev/null
  "$pool_command" check --dir "$dir" >/dev/null || fail "the played pool disagrees"
}

# A memory limit far below the large file's size; a sanitizer's build, which reserves more than
# that for itself, runs without one.
# (ldd's listing is read whole: grep -q would leave ldd writing to a closed pipe, which pipefail
# counts as a failure.)
limit_memory() { [[ $(ldd "$pool_command" 2>/dev/null) == *libasan* ]] || ulimit -v 524288; }

listing() { (cd "$1" && find . -type f -printf '%f %s\n' | sort; cksum ./* 2>/dev/null); }

# Runs the front end with the arguments after $1 (the words the refusal must hold); it must end
# with status 1, say them and leave $dir as it was.
expect_refusal() {
  local words=$1 before said status=0
  shift
  before=$(listing "$dir")
  said=$("$pool_command" "$@" 2>&1) || status=$?
  [ "$status" = 1 ] || fail "$* ended with status $status: $said"
  grep -qF -- "$words" <<<"$said" || fail "$* said: $said"
  [ "$(listing "$dir")" = "$before" ] || fail "$* changed the pool's folder"
}

refused=0
dir="$work/pool"
for spoil in "1,2,4 2,1,4|record 2: game 1 already has its result in record 1" \
  "1,2,4 7,8,4|record 2: teams 7 and 8 are not a game of the pool" \
  "2,3,4 3,4,4|record 1: teams 2 and 3 are not a game of the pool"; do
  rm -rf "$dir" "$work/out"
  played "$dir"
  # shellcheck disable=SC2086
  records ${spoil%%|*} >"$dir/OFFICE.RES"
  for command in export season chances; do
    case $command in
      export) expect_refusal "OFFICE.RES ${spoil#*|}" export --dir "$dir" --out "$work/out" ;;
      season) expect_refusal "OFFICE.RES ${spoil#*|}" season --out "$work/out" "$dir" ;;
      chances) expect_refusal "OFFICE.RES ${spoil#*|}" chances --dir "$dir" ;;
    esac
    refused=$((refused + 1))
  done
  [ ! -e "$work/out" ] || [ -z "$(ls -A "$work/out")" ] || fail "a refused page was written"
done

for file in OFFICE.STA OFFICE.DAT; do
  rm -rf "$dir"
  played "$dir"
  truncate -s 3G "$dir/$file"
  for command in check "export --out $work/out" chances results; do
    # results has no use for .STA: it lists the results without reading all of it.
    if [ "$command" = results ] && [ "$file" = OFFICE.STA ]; then
      (limit_memory && "$pool_command" results --dir "$dir" >/dev/null) ||
        fail "results failed beside a large $file"
      continue
    fi
    # shellcheck disable=SC2086
    (limit_memory && expect_refusal "$file holds 3221225472 bytes" $command --dir "$dir")
    refused=$((refused + 1))
  done
done

for res in missing empty; do
  rm -rf "$dir"
  played "$dir"
  if [ "$res" = missing ]; then rm "$dir/OFFICE.RES"; else : >"$dir/OFFICE.RES"; fi
  expect_refusal "OFFICE.CUR counts 2 games played" rebuild --dir "$dir"
  expect_refusal "rebuild --drop-missing" rebuild --dir "$dir"
  refused=$((refused + 1))
  "$pool_command" rebuild --dir "$dir" --drop-missing >/dev/null || fail "--drop-missing failed"
  grep -q '^4,6,0,' "$dir/OFFICE.CUR" || fail "--drop-missing did not count 0 games"
  "$pool_command" check --dir "$dir" >/dev/null || fail "the pool disagrees after --drop-missing"
done
# An export whose disk fills as it writes its picks file leaves --out as the export before it
# left it: the old files, no copy.
if strace -qq -o /dev/null true 2>/dev/null; then
  rm -rf "$dir" "$work/out"
  played "$dir"
  "$pool_command" export --dir "$dir" --out "$work/out" >/dev/null
  "$pool_command" correct --dir "$dir" 1 2 >/dev/null
  exported=$(listing "$work/out")
  status=0
  strace -f -qq -o /dev/null -P "$work/out/OFFICE-picks.csv.new" -e trace=write \
    -e inject=write:error=ENOSPC "$pool_command" export --dir "$dir" --out "$work/out" \
    >/dev/null 2>&1 || status=$?
  [ "$status" = 1 ] || fail "the export on a full disk ended with status $status"
  [ "$(listing "$work/out")" = "$exported" ] || fail "the failed export changed --out"
  refused=$((refused + 1))
fi
note "hand-edited pools: $refused refusals, each with status 1 and the folder as it was"
