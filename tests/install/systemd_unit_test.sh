#!/usr/bin/env bash
# The systemd unit of serve as systemd reads it: systemd-analyze verify finds nothing wrong in an
# instance of it, its command pointed at the build's scorvane-pool; and the command it starts is
# one the front end takes (its options parsed by serve --help's definitions).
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
echo "ok: $(basename "$unit") verified"
