#!/usr/bin/env bash
# Builds everything: the host tree (tools, host tests), the same host tests as 32-bit
# x86 (run under an emulator), then Tamarin1.exe for i686 (the release) and its x86-64
# twin (the one that runs here under Wine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
echo "== packages"
"$root/scripts/setup.sh"
out=${TAMARIN_BUILD:-$root/build}

# Configures every time, so that a changed option reaches an existing tree too;
# on a configured tree this costs a second.
configure() {  # folder, extra cmake arguments...
  local dir=$1; shift
  cmake -S "$root" -B "$out/$dir" -G Ninja -DTAMARIN_BUILD_ROOT="$out" "$@" >/dev/null
}

echo "== host build ($out/host)"
configure host -DCMAKE_BUILD_TYPE=Debug -DTAMARIN_SANITIZE=ON
cmake --build "$out/host"
echo "== 32-bit host build ($out/host32)"
configure host32 -DCMAKE_BUILD_TYPE=Debug -DTAMARIN_SANITIZE=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-linux-i386.cmake"
cmake --build "$out/host32"
for arch in i686 x86_64; do
  echo "== ${arch/_/-} build ($out/$arch)"
  configure "$arch" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
    -DTAMARIN_HOST_TOOLS="$out/host/tools"
  cmake --build "$out/$arch"
done
echo "build: $out/i686/Tamarin1.exe (release, PE32) and $out/x86_64/Tamarin1.exe (twin)"
for exe in "$out/i686/Tamarin1.exe" "$out/x86_64/Tamarin1.exe"; do
  printf 'build: %9d bytes  %s (debug information: %d bytes in %s)\n' \
    "$(stat -c %s "$exe")" "${exe#"$out"/}" "$(stat -c %s "$exe.debug")" "$(basename "$exe").debug"
done
