#!/usr/bin/env bash
# Builds the trees under build/:
#   scripts/build.sh                     everything: the host tree (tools, host tests), the
#                                        host tools the Windows builds run, the same host
#                                        tests as 32-bit x86, Tamarin1.exe for i686 (the
#                                        release) and its x86-64 twin, with their tests
#   scripts/build.sh --only ARCH TARGET...   the host tools and TARGETs of ARCH's tree only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
only=
if [ "${1:-}" = --only ]; then
  [ $# -ge 3 ] || { echo "usage: $0 [--only i686|x86_64 TARGET...]" >&2; exit 2; }
  only=$2
  shift 2
fi

source "$root/scripts/wine-env.sh"
# A parent script that set up and probed has said so (TAMARIN_SET_UP) and has printed
# the probe's answer; it is exported to this script.
if [ -z "${TAMARIN_SET_UP:-}" ]; then
  echo "== packages"
  "$root/scripts/setup.sh"
fi
x86_32_probe

# Configures every time, so that a changed option reaches an existing tree too;
# on a configured tree this costs a second.
configure() {  # folder, extra cmake arguments...
  local dir=$1; shift
  cmake -S "$root" -B "$out/$dir" -G Ninja -DTAMARIN_BUILD_ROOT="$out" "$@" >/dev/null
}
configure_windows() {  # arch
  configure "$1" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$1.cmake" \
    -DTAMARIN_HOST_TOOLS="$out/host-tools/tools" -DTAMARIN_WINE="$root/scripts/wine-run.sh;$1"
}
# The tools whose output goes into the executables, in a tree of their own without the
# sanitizers: their reports hold each source's absolute path (GCC 12 keeps it past
# -ffile-prefix-map), and these tools must come out the same in any folder.
build_host_tools() {
  echo "== host tools ($out/host-tools)"
  configure host-tools -DCMAKE_BUILD_TYPE=Release -DTAMARIN_SANITIZE=OFF
  cmake --build "$out/host-tools" --target formc iconc formdump
}

if [ -n "$only" ]; then
  build_host_tools
  echo "== ${only/_/-} build ($out/$only): $*"
  configure_windows "$only"
  cmake --build "$out/$only" --target "$@"
  exit 0
fi
echo "== host build ($out/host)"
configure host -DCMAKE_BUILD_TYPE=Debug -DTAMARIN_SANITIZE=ON
cmake --build "$out/host"
build_host_tools

if [ "$TAMARIN_X86_32" = native ]; then
  emulator=
  echo "== 32-bit host build ($out/host32), run natively"
else
  # Plain Linux programs need no namespace: ctest starts each through the emulator.
  emulator=$(x86_32_emulator)
  [ -n "$emulator" ] ||
    { echo "build: no qemu-i386-static or qemu-i386 to run the 32-bit host tests (scripts/setup.sh installs it)" >&2; exit 1; }
  echo "== 32-bit host build ($out/host32), run through $emulator"
fi
configure host32 -DCMAKE_BUILD_TYPE=Debug -DTAMARIN_SANITIZE=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-linux-i386.cmake" -DTAMARIN_I386_EMULATOR="$emulator"
cmake --build "$out/host32"
for arch in i686 x86_64; do
  echo "== ${arch/_/-} build ($out/$arch)"
  configure_windows "$arch"
  cmake --build "$out/$arch"
done
echo "build: $out/i686/Tamarin1.exe (release, PE32) and $out/x86_64/Tamarin1.exe (twin)"
for exe in "$out/i686/Tamarin1.exe" "$out/x86_64/Tamarin1.exe"; do
  printf 'build: %9d bytes  %s (debug information: %d bytes in %s)\n' \
    "$(stat -c %s "$exe")" "${exe#"$out"/}" "$(stat -c %s "$exe.debug")" "$(basename "$exe").debug"
done
