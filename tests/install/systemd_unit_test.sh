#!/usr/bin/env bash
# The systemd unit of serve as systemd reads it: systemd-analyze verify finds nothing wrong in an
# instance of it, its command pointed at the build's scorvane-pool; the command it starts is one the
# front end takes (its options parsed by serve --help's definitions), and runs under the unit's
# restriction on executable memory.
# Usage: systemd_unit_test.sh UNIT POOL_COMMAND. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
unit=$1
pool_command=$(realpath "$2")
command -v systemd-analyze >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
installed=$(sed -n 's|^ExecStart=\([^ ]*\) .*|\1|p' "$unit")
[ -n "$installed" ] || { echo "FAIL: no ExecStart in $unit"; exit 1; }
sed "s|^ExecStart=$installed |ExecStart=$pool_command |" "$unit" >"$work/scorvane-pool-serve@office.service"
if ! systemd-analyze verify --man=no "$work/scorvane-pool-serve@office.service" >"$work/verify.log" 2>&1; then
  echo "FAIL: systemd-analyze verify:"; cat "$work/verify.log"; exit 1
fi
if grep -v "^$" "$work/verify.log" | grep -qv "Failed to prepare filesystem\|Cannot add dependency"; then
  echo "FAIL: systemd-analyze verify says:"; cat "$work/verify.log"; exit 1
fi
# The options the unit gives are the service's own.
options=$(sed -n 's|^ExecStart=[^ ]* serve \(.*\) \$SERVE_OPTIONS$|\1|p' "$unit" | sed 's/%i/office/g')
[ -n "$options" ] || { echo "FAIL: the unit does not start serve"; exit 1; }
for option in $options; do
  case $option in --*) "$pool_command" serve --help | grep -qF -- "$option" ||
    { echo "FAIL: serve has no $option"; exit 1; } ;; esac
done

# The service started as the unit starts it, in the pool's folder, its memory never to become
# executable once written (MemoryDenyWriteExecute, as the kernel's PR_SET_MDWE gives it): the web
# service's plugin loads and answers, and SIGTERM stops it.
sample=$(cd "$(dirname "$0")/../../sample/csv" && pwd)
state=$work/office
"$pool_command" create --dir "$state" --name OFFICE "$sample/teams.csv" "$sample/picks.csv" \
  >/dev/null
rm -f "$state/TRANSFER"
"$pool_command" picks form --teams "$sample/teams.csv" --participants "$sample/people.csv" \
  --out "$state/week" --deadline 2099-01-10T13:00Z >/dev/null
python3 - "$pool_command" "$state" <<'PYTHON' || exit $?
import ctypes, os, re, signal, subprocess, sys, urllib.request
pool_command, state = sys.argv[1:]
libc = ctypes.CDLL(None, use_errno=True)
PR_SET_MDWE, PR_MDWE_REFUSE_EXEC_GAIN = 65, 1

def deny_write_execute():
    if libc.prctl(PR_SET_MDWE, PR_MDWE_REFUSE_EXEC_GAIN, 0, 0, 0) != 0:
        os._exit(77)

served = subprocess.Popen(
    [pool_command, "serve", "--listen", "127.0.0.1:0", "--forms", state + "/week", "--dir", state],
    cwd=state, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
    preexec_fn=deny_write_execute)
line = served.stdout.readline()
match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
if not match:
    served.kill()
    status = served.wait()
    if status == 77:
        print("skipped: this kernel has no PR_SET_MDWE")
        sys.exit(0)
    sys.exit("FAIL: serve did not start under MemoryDenyWriteExecute: %r %r"
             % (line, served.stderr.read()))
page = urllib.request.urlopen("http://127.0.0.1:%s/" % match.group(1), timeout=10).read()
served.send_signal(signal.SIGTERM)
rest, errors = served.communicate(timeout=30)
if b"OFFICE" not in page or served.returncode != 0 or "Stopped." not in rest:
    sys.exit("FAIL: serve under MemoryDenyWriteExecute: status %d, %r %r"
             % (served.returncode, rest, errors))
PYTHON
echo "ok: $(basename "$unit") verified, and serve runs as it starts it"
