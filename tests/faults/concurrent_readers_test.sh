#!/usr/bin/env bash
# Readers while writers store. Two writers change one stored pool over and over (correct game 1
# to team 2 and back, each change a store of three files), refusing each other through the lock,
# while readers (results, check, chances --csv, export) run beside them. Every reader must end
# with status 0 and say byte for byte what it says of the pool wholly before or wholly after a
# change; every writer must change the pool or be refused as the pool is in use; the pool must
# agree with itself at the end.
# Usage: concurrent_readers_test.sh MODULE POOL_COMMAND [ROUNDS]. Exit 0 passed, 1 failed,
# 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
pool_command=$(realpath "$2")
rounds=${3:-50}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools tmux
set_up concurrent

readers=("results" "check" "chances --csv" "export")

# What the reader $2 says of the pool in the folder $1 (an export: its files too), with its
# status, into $3.
read_pool() {
  local dir=$1 out=$3 status=0
  # shellcheck disable=SC2206
  local words=($2)
  if [ "${words[0]}" = export ]; then
    local into
    into=$(mktemp -d "$work/export.XXXXXX")
    "$pool_command" export --dir "$dir" --out "$into" >/dev/null 2>"$out" || status=$?
    (cd "$into" && for f in *; do echo "$f $(cksum <"$f")"; done) >>"$out"
    rm -rf "$into"
  else
    "$pool_command" "${words[@]}" --dir "$dir" >"$out" 2>&1 || status=$?
  fi
  echo "status $status" >>"$out"
}

# The two states the writers move between: game 1 won by team 1, and by team 2.
pool="$work/pool"
write_pool "$pool"
store_game "$pool" 1
store_game "$pool" 3
for state in won-by-1 won-by-2; do
  [ "$state" = won-by-1 ] || "$pool_command" correct --dir "$pool" 1 2 >/dev/null
  for r in "${!readers[@]}"; do read_pool "$pool" "${readers[$r]}" "$work/$state.$r"; done
done
"$pool_command" correct --dir "$pool" 1 1 >/dev/null
cmp -s "$work/won-by-1.0" "$work/won-by-2.0" && fail "the two states read the same"

# One writer: changes game 1 back and forth $rounds times; logs each outcome.
writer() {
  local i team status out
  for ((i = 0; i < 2 * rounds; i++)); do
    team=$((i % 2 + 1))
    status=0
    out=$("$pool_command" correct --dir "$pool" 1 "$team" 2>&1) || status=$?
    if [ "$status" = 0 ]; then
      echo changed
    elif grep -qF "OFFICE is open in another program" <<<"$out"; then
      echo refused
    else
      echo "failed: $out"
    fi
  done >"$work/writer.$1"
}

# One reader: runs the reader $2 $rounds times; logs each outcome.
reader() {
  local i
  for ((i = 0; i < 2 * rounds; i++)); do
    read_pool "$pool" "${readers[$2]}" "$work/read.$1"
    if cmp -s "$work/read.$1" "$work/won-by-1.$2" || cmp -s "$work/read.$1" "$work/won-by-2.$2"; then
      echo whole
    else
      echo "mixed: ${readers[$2]}: $(head -c 300 "$work/read.$1" | tr '\n' ' ')"
    fi
  done >"$work/reader.$1"
}

pids=()
for w in 1 2; do
  writer "$w" &
  pids+=($!)
done
for r in "${!readers[@]}"; do
  reader "$r" "$r" &
  pids+=($!)
done
for pid in "${pids[@]}"; do track_pid "$pid"; done
for pid in "${pids[@]}"; do wait "$pid"; done

changed=$(cat "$work"/writer.* | grep -c '^changed$' || true)
refused=$(cat "$work"/writer.* | grep -c '^refused$' || true)
whole=$(cat "$work"/reader.* | grep -c '^whole$' || true)
reads=$(cat "$work"/reader.* | wc -l)
writes=$(cat "$work"/writer.* | wc -l)
note "writers: $writes runs, $changed changed the pool, $refused refused while the other held it"
note "readers: $reads runs, $whole read the pool wholly before or after a change"
grep -h '^failed' "$work"/writer.* | head -3 | grep . && fail "a writer failed"
grep -h '^mixed' "$work"/reader.* | head -3 | grep . && fail "a reader did not read the pool whole"
[ "$changed" -gt 0 ] || fail "no writer changed the pool"
"$pool_command" check --dir "$pool" >/dev/null || fail "the pool disagrees at the end"
