#!/usr/bin/env bash
# Builds everything: the host tree (tools, host tests), then Tamarin1.exe for i686
# (the release) and its x86-64 twin (the one that runs here under Wine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
echo "== packages"
"$root/scripts/setup.sh"
out=${TAMARIN_BUILD:-$root/build}

configure() {  # folder, extra cmake arguments...
  local dir=$1; shift
  if [ ! -f "$out/$dir/build.ninja" ]; then
    cmake -S "$root" -B "$out/$dir" -G Ninja -DTAMARIN_BUILD_ROOT="$out" "$@" >/dev/null
  fi
}

echo "== host build ($out/host)"
configure host -DCMAKE_BUILD_TYPE=Debug -DTAMARIN_SANITIZE=ON
cmake --build "$out/host"
for arch in i686 x86_64; do
  echo "== ${arch/_/-} build ($out/$arch)"
  configure "$arch" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
    -DTAMARIN_HOST_TOOLS="$out/host/tools"
  cmake --build "$out/$arch"
done
echo "build: $out/i686/Tamarin1.exe (release, PE32) and $out/x86_64/Tamarin1.exe (twin)"
