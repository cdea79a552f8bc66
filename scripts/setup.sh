#!/usr/bin/env bash
# Installs what the build and the tests need. Idempotent: quiet and quick when all is present.
# Only names that every current Debian release has; then 32-bit Wine (architecture i386)
# and QEMU's user-mode emulator. The Japanese faces beyond Ume (the ones a Japanese
# desktop brings) are installed so that every run shows the prefixes' faces pinned
# against them, and so that the taller face's variant has its face (Noto Sans CJK JP).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ clang libclang-rt-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools
  googletest libbenchmark-dev nlohmann-json3-dev
  wine64 fonts-wine xvfb xdotool x11-utils imagemagick fonts-horai-umefont
  fonts-noto-cjk fonts-ipafont-gothic fonts-vlgothic
  openbox wmctrl
  chromium nodejs
  python3 locales
  g++-multilib
)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=
apt_update_once() {
  [ -n "$updated" ] && return 0
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
}
install_missing() {  # packages...
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}" >&2
  apt_update_once
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

install_missing "${packages[@]}"
# Some Node.js builds bring npm with them, and Debian's npm conflicts with those.
command -v npm >/dev/null || install_missing npm
# The browser test's driver, pinned, in the build folder (never installed globally).
playwright_version=1.66.1
playwright_dir=${TAMARIN_BUILD:-$root/build}/browser-driver
if [ "$(cat "$playwright_dir/node_modules/playwright-core/package.json" 2>/dev/null |
        sed -n 's/^  "version": "\(.*\)",$/\1/p')" != "$playwright_version" ]; then
  echo "setup: installing playwright-core $playwright_version into $playwright_dir" >&2
  mkdir -p "$playwright_dir"
  npm install --silent --no-save --no-package-lock --prefix "$playwright_dir" "playwright-core@$playwright_version" >/dev/null
fi

source "$root/scripts/wine-env.sh"
# 32-bit Wine on every machine: natively where the kernel runs 32-bit code, else through
# QEMU's user-mode emulator (which also runs the 32-bit host tests).
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture" >&2
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  updated=
fi
install_missing wine32:i386
# QEMU's user-mode emulator on every machine: where the kernel runs no 32-bit code it
# runs the release and the 32-bit host tests; elsewhere the tests try the emulated way
# once, so that it keeps working on the machines that need it. Debian has moved its
# static build between packages over releases: take the one this release offers.
if ! command -v qemu-i386-static >/dev/null && ! command -v qemu-i386 >/dev/null; then
  apt_update_once
  if apt-cache show qemu-user-static 2>/dev/null | grep -q '^Filename:'; then
    install_missing qemu-user-static
  else
    install_missing qemu-user
  fi
  command -v qemu-i386-static >/dev/null || command -v qemu-i386 >/dev/null ||
    { echo "setup: the user-mode emulator qemu-i386-static is missing after its package was installed" >&2; exit 1; }
fi
