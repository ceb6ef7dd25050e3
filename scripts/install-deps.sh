#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, skipping those already present.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libncurses-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  tmux strace
  clang libclang-rt-14-dev
  libcairo2-dev fonts-dejavu-core poppler-utils
  libcli11-dev nettle-dev
  libmicrohttpd-dev nginx caddy wrk systemd
  chromium
  nodejs
  python3
  dpkg-dev file lintian man-db bash-completion hyperfine
  qemu-user # runs the chances tests on an emulated processor without AVX2
  libreoffice-calc-nogui # saves the scores sheets of tests/sheets as a spreadsheet program does
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node's package manager, for the browser tests' client; the machine's own npm when it has one.
if ! command -v npm >/dev/null 2>&1; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends npm
fi

# The browser tests' client (puppeteer-core, pinned in its lock file), again when the lock changed.
browser="$(dirname "$0")/../tests/browser"
if [ ! -f "$browser/node_modules/.package-lock.json" ] ||
  [ "$browser/package-lock.json" -nt "$browser/node_modules/.package-lock.json" ]; then
  npm ci --prefix "$browser" --no-audit --no-fund --loglevel=error
fi
