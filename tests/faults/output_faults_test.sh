#!/usr/bin/env bash
# The front end's output that cannot be written: to a full device, to a file that cannot grow
# (the disk full), and to a pipe whose reader has gone with SIGPIPE ignored. Each subcommand must
# say so on stderr and end with status 1, and a file its output was going to must not be left with
# part of it.
# Usage: output_faults_test.sh PROGRAM POOL_COMMAND SAMPLE_CSV_FOLDER. Exit 0 passed, 1 failed,
# 77 skipped.
set -euo pipefail
shopt -s inherit_errexit
pool_command=$(realpath "$2")
csv=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

require_tools python3
[ -w /dev/full ] || { echo "no /dev/full here" >&2; exit 77; }

set_up output-faults
cd "$work"
mkdir pool
"$pool_command" create --dir pool --name OFFICE --date "SEPT 7 2025" "$csv/teams.csv" \
  "$csv/picks.csv" >/dev/null
rm pool/TRANSFER
printf '\033@STANDINGS\f' >pool/LPT1

# Runs the subcommand given with stdout on what $1 names: "full" (/dev/full), "closed-pipe" (a
# pipe whose reader has gone, SIGPIPE ignored) or a file that may grow by $2 bytes at most ("file
# out.csv 1024"). Leaves the status in $status and stderr in $work/err.
run_to() {
  local target=$1
  shift
  set +e
  case $target in
    full) "$@" >/dev/full 2>"$work/err" ;;
    closed-pipe)
      python3 - "$@" 2>"$work/err" <<'PY'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
# Python ignores SIGPIPE itself; restore_signals=False hands that on to the command.
status = subprocess.call(sys.argv[1:], stdout=write_end, restore_signals=False)
sys.exit(status)
PY
      ;;
    file)
      local file=$1 limit=$2
      shift 2
      # A file that cannot grow past the limit fails its writes as a full disk does (EFBIG).
      (trap '' XFSZ; ulimit -f $((limit / 1024)); exec "$@" >>"$file") 2>"$work/err"
      ;;
  esac
  status=$?
  set -e
}

# Each subcommand that writes to stdout, to each output that fails.
while IFS='|' read -r name arguments; do
  # shellcheck disable=SC2086
  for target in full closed-pipe; do
    run_to "$target" "$pool_command" $arguments
    [ "$status" = 1 ] || fail "$name to $target: status $status, expected 1"
    grep -q "^scorvane-pool: the output cannot be written" "$work/err" ||
      fail "$name to $target: stderr says: $(cat "$work/err")"
  done
done <<'CASES'
chances|chances --dir pool
chances --csv|chances --csv --dir pool
results|results --dir pool
check|check --dir pool
export|export --dir pool --out web
season|season pool --out season
pdf|pdf --dir pool -o printout
help|--help
CASES

# A writer whose report cannot be written says that its change stands: the operator must not
# repeat it (a second undo would remove another result).
run_to full "$pool_command" create --overwrite --dir pool --name OFFICE --date "SEPT 7 2025" \
  "$csv/teams.csv" "$csv/picks.csv"
[ "$status" = 1 ] || fail "create to a full device: status $status, expected 1"
grep -q "; OFFICE was changed all the same$" "$work/err" ||
  fail "create to a full device does not say that the pool was made: $(cat "$work/err")"
rm pool/TRANSFER

# A file system that is really full in the middle of the CSV (on a small one of its own, mounted
# in a private mount namespace that goes with its process): the file is left as it was.
mkdir disk
namespace=(unshare --mount --propagation private)
[ "$(id -u)" = 0 ] || namespace=(unshare --map-root-user --mount --propagation private)
if "${namespace[@]}" mount -t tmpfs -o size=64k tmpfs disk 2>/dev/null; then
  # shellcheck disable=SC2016 # the script is for the inner shell
  "${namespace[@]}" bash -c '
    mount -t tmpfs -o size=64k tmpfs disk
    head -c 4000 /dev/zero | tr "\0" k >disk/out.csv
    dd if=/dev/zero of=disk/fill bs=1k 2>/dev/null
    status=0
    "$1" chances --csv --dir pool >>disk/out.csv 2>err || status=$?
    echo "$status $(wc -c <disk/out.csv) $(tr -d k <disk/out.csv | wc -c)" >disk-result' \
    - "$pool_command"
  read -r status size foreign <disk-result
  [ "$status" = 1 ] || fail "chances --csv to a full disk: status $status, expected 1"
  grep -q "^scorvane-pool: the output cannot be written: No space left on device" err ||
    fail "chances --csv to a full disk: stderr says: $(cat err)"
  [ "$size $foreign" = "4000 0" ] ||
    fail "chances --csv to a full disk left $foreign bytes of its output ($size in all)"
else
  note "no file system of its own can be mounted here: the full disk is the file size limit's"
fi

# A file that cannot grow in the middle of the CSV: the file is left as it was before the command.
printf 'kept\n' >out.csv
run_to file out.csv 1024 "$pool_command" chances --csv --dir pool
[ "$status" = 1 ] || fail "chances --csv to a file that cannot grow: status $status, expected 1"
grep -q "^scorvane-pool: the output cannot be written" "$work/err" ||
  fail "chances --csv to a file that cannot grow: stderr says: $(cat "$work/err")"
[ "$(cat out.csv)" = kept ] || fail "chances --csv left part of its output: $(wc -c <out.csv) bytes"

# A PDF file that cannot be written whole: the old one of that name stays, and no copy is left.
printf 'old\n' >printout-1.pdf
set +e
(trap '' XFSZ; ulimit -f 1; exec "$pool_command" pdf --dir pool -o printout) >/dev/null 2>"$work/err"
status=$?
set -e
[ "$status" = 1 ] || fail "pdf to a disk that is full: status $status, expected 1"
grep -q "^scorvane-pool: printout-1.pdf: File too large" "$work/err" ||
  fail "pdf to a disk that is full: stderr says: $(cat "$work/err")"
[ "$(cat printout-1.pdf)" = old ] || fail "pdf left part of a PDF file in place of the old one"
[ -z "$(find . -maxdepth 1 -name 'printout-1.pdf?*')" ] || fail "pdf left a copy: $(ls)"

# The same outputs that can be written end with status 0.
"$pool_command" chances --csv --dir pool >out.csv || fail "chances --csv failed on a disk with room"
[ "$(wc -l <out.csv)" -eq 21 ] || fail "chances --csv wrote $(wc -l <out.csv) lines, not 21"
note "every failed output was told and ended with status 1"
