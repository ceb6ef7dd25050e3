#!/usr/bin/env bash
# The libraries that only one subcommand needs come with its plugin and load with it alone: the web
# service's libmicrohttpd and GnuTLS with `serve`, cairo with `pdf` and `picks sheet`. Every other
# subcommand, run on a pool and a forms folder, loads neither (the dynamic loader's own account of
# the run, LD_DEBUG=libs, which lists what dlopen loads too), and runs within an address space of
# 15 MB, where GnuTLS's start-up alone once aborted every subcommand before it began. serve, run
# the same way, is seen loading both: the account would tell.
# Usage: plugins_loaded_test.sh POOL_COMMAND TEAMS_CSV. Exit 0 passed, 1 failed.
set -euo pipefail
shopt -s inherit_errexit
program=$(realpath "$1")
teams=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"

set_up plugins
cd "$work"
"$program" create --dir office --name OFFICE "$teams" "$here/../../sample/csv/picks.csv" >/dev/null
rm -f office/TRANSFER
printf 'Participant,Address\r\nAnn Tremaine,ann@example.org\r\nBea Okafor,\r\n' >people.csv
"$program" picks form --teams "$teams" --participants people.csv --out week --deadline \
  2099-01-01T12:00Z >/dev/null
printf '\033@STANDINGS\f' >office/LPT1

# Whether the loader's account of a run ($1.PID) names any of the libraries $2 (an extended
# regular expression): looked for, tried or started.
names_any() { cat "$1".* 2>/dev/null | grep -qE "$2"; }

limit_kb=15000
# A sanitizer's build reserves far more address space than the limit for itself: there only the
# loader's account is looked at.
limited=true
[[ $(ldd "$program" 2>/dev/null) != *libasan* ]] || limited=false
failures=0
while read -r label arguments; do
  [ -n "$label" ] || continue
  rm -rf "$work/libs".* week2
  # shellcheck disable=SC2086
  LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/libs" "$program" $arguments >/dev/null 2>&1 ||
    fail "$label did not run"
  if names_any "$work/libs" 'libmicrohttpd|libgnutls|libcairo'; then
    echo "FAIL: $label loaded: $(grep -hoE 'calling init: .*(microhttpd|gnutls|cairo).*' "$work/libs".*)" >&2
    failures=$((failures + 1))
  fi
  $limited || continue
  status=0
  rm -rf week2
  # shellcheck disable=SC2086
  (ulimit -v "$limit_kb" && exec "$program" $arguments) >out 2>err || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $label within $limit_kb kB: status $status, $(head -c 300 err)" >&2
    failures=$((failures + 1))
  fi
done <<EOF
version    --version
help       --help
results    results --dir office
check      check --dir office --forms week
history    history --dir office
chances    chances --dir office
export     export --dir office --out web
season     season office
form       picks form --teams $teams --participants people.csv --out week2 --deadline 2099-01-01T12:00Z
serve-help serve --help
EOF

# serve itself: its libraries in the loader's account and in the map of the running process.
rm -f "$work/libs".*
LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/libs" "$program" serve --listen 127.0.0.1:0 --forms week \
  --dir office >serve.out 2>serve.err &
served=$!
track_pid "$served"
# Started once it tells where it serves; an end before that is told with its reason.
serving() { grep -q '^Serving' serve.out || { alive "$served" || fail "serve ended: $(cat serve.err)"; false; }; }
wait_until "serve did not start" serving
for library in libmicrohttpd libgnutls; do
  names_any "$work/libs" "calling init: .*/$library" || fail "serve's run shows no $library"
  grep -q "/$library" "/proc/$served/maps" || fail "serve's map shows no $library"
done
kill -TERM "$served"
wait "$served" || fail "serve ended with status $?"
grep -qx 'Stopped.' serve.out || fail "serve did not stop: $(cat serve.out serve.err)"

[ "$failures" -eq 0 ] || exit 1
echo "passed: the plugins' libraries load with their subcommands alone"
