#!/usr/bin/env bash
# The Debian package as an operator gets it: built by CPack from the build folder, checked by
# lintian (no error), unpacked into an empty root (dpkg-deb -x), and the installed commands run
# from there on the installed sample pool: --version, create, open (the module in tmux to its
# menu, then E), demo, pdf (the converter plugin), export, serve (the web service's plugin: the
# week's page fetched), the manual pages as man renders them and the bash completion.
# Usage: package_test.sh BUILD_FOLDER. Exit 0 passed, 1 failed, 77 skipped.
set -euo pipefail
build=$(realpath "$1")
here=$(realpath "$(dirname "$0")")
# shellcheck source=../shell/lib.sh
. "$here/../shell/lib.sh"
require_tools cpack dpkg-deb lintian tmux man

set_up package
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(find "$work/package" -maxdepth 1 -name 'scorvane_*.deb')
[ -n "$deb" ] || fail "no scorvane_VERSION_ARCH.deb: $(ls "$work/package")"

# Errors fail; warnings and notes are listed.
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
grep -E '^[EWI]: ' "$work/lintian.log" || true

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
pool=$usr/bin/scorvane-pool
sample=$usr/share/scorvane/sample
[ -x "$pool" ] && [ -x "$usr/bin/scorvane" ] || fail "the commands are not in usr/bin"

version=$("$pool" --version)
[[ $version =~ ^scorvane-pool\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says: $version"
[[ $deb == *"_${version#scorvane-pool }_"* ]] || fail "the package is not of version $version: $deb"

# Nothing of the build folder is on the way: the module and the plugin come from the root.
export PATH=/usr/bin:/bin
cd "$work"

"$pool" create --dir "$work/office" --name OFFICE --title "OFFICE POOL" \
  "$sample/teams.csv" "$sample/picks.csv" >"$work/create.out" || fail "create failed"
[ -f "$work/office/OFFICE.DAT" ] || fail "create wrote no OFFICE.DAT"

# The installed command, started as the program of a tmux run from the scratch folder.
start_installed() {
  {
    echo '#!/bin/sh'
    printf 'exec %q' "$pool"
    printf ' %q' "$@"
    echo
  } >"$work/installed.sh"
  chmod +x "$work/installed.sh"
  program="$work/installed.sh" start_run "$work"
}

start_installed open --dir office
wait_for_text "$menu_prompt"
[ ! -e "$work/office/TRANSFER" ] || fail "the module did not take the hand-over"
send E
wait_for_end
expect_status 0

start_installed demo --dir demo
wait_for_text "$menu_prompt"
send E
wait_for_end
expect_status 0
[ -f "$work/demo/OFFICE.DAT" ] || fail "demo laid no pool in demo/"

printf '\033@STANDINGS\f' >"$work/office/LPT1"
"$pool" pdf --dir office -o "$work/printout" >"$work/pdf.out" 2>&1 || fail "pdf: $(cat "$work/pdf.out")"
head -c 5 "$work/printout-1.pdf" | grep -qF '%PDF-' || fail "pdf wrote no PDF"

"$pool" export --dir office --out "$work/web" >/dev/null || fail "export failed"
grep -qF "OFFICE POOL" "$work/web/OFFICE.html" || fail "export wrote no page of the pool"

# serve's plugin comes from the installed tree; the page it serves is the pool's.
"$pool" picks form --teams "$sample/teams.csv" --participants "$sample/people.csv" --out week \
  --deadline 2099-01-10T13:00Z >/dev/null || fail "picks form failed"
"$pool" serve --listen 127.0.0.1:0 --forms week --dir office >serve.out 2>serve.err &
served=$!
track_pid "$served"
# Started once it tells where it serves; an end before that is told with its reason.
serving() { grep -q '^Serving' serve.out || { alive "$served" || fail "serve ended: $(cat serve.err)"; false; }; }
wait_until "serve did not start" serving
port=$(sed -n 's|.*http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' serve.out)
python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode())' \
  "http://127.0.0.1:$port/" >served.html || fail "serve did not answer /"
grep -qF "OFFICE POOL" served.html || fail "serve's / is not the pool's page"
kill -TERM "$served"
wait "$served" || fail "serve ended with status $?"

man_pages=$usr/share/man/man1
bash "$here/manual_test.sh" "$pool" "$man_pages/scorvane-pool.1.gz" "$man_pages/scorvane.1.gz" \
  "$here/../support/pictures/main_menu.txt" || fail "the installed manual pages"
bash "$here/completion_test.sh" "$usr/share/bash-completion/completions/scorvane-pool" \
  "$usr/bin" || fail "the installed completion"
echo "passed: the package"
