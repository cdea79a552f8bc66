#!/usr/bin/env bash
# Each case breaks one step of the way 32-bit Windows programs are started (stub
# commands first on the PATH, stub loaders) and checks the one line that names it and
# the exit code. Real namespaces are made where a case needs them; no real emulator and
# no Wine is needed.
#   x86_32_ways_test.sh SOURCE_ROOT
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

stub() {  # folder, name, body: an executable shell script
  mkdir -p "$1"
  printf '#!/bin/sh\n%s\n' "$3" > "$1/$2"
  chmod +x "$1/$2"
}

# Runs a snippet in a fresh shell that has sourced wine-env.sh; prints its output, then
# its exit code on the last line.
in_env() {  # environment assignments..., --, snippet
  local assignments=()
  while [ "$1" != -- ]; do assignments+=("$1"); shift; done
  shift
  env -u TAMARIN_X86_32 -u TAMARIN_X86_32_WHY -u TAMARIN_X86_32_NAMESPACE -u TAMARIN_QEMU_I386 \
    "${assignments[@]}" bash -c "source '$root/scripts/wine-env.sh'; $1" 2>&1
  echo "exit $?"
}

check() {  # name, output, expected line, expected exit
  if ! grep -qxF -- "$3" <<<"$2" || ! grep -qx "exit $4" <<<"$2"; then
    echo "FAIL $1"
    echo "  expected: $3"
    echo "  and exit $4; got:"
    sed 's/^/    /' <<<"$2"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

emulate=TAMARIN_X86_32_EMULATE=1
asked="emulation asked for (TAMARIN_X86_32_EMULATE=1)"
stub "$work/failing-unshare" unshare 'echo "unshare: unshare failed: Operation not permitted" >&2; exit 1'
stub "$work/failing-mount" mount 'echo "mount: binfmt_misc: permission denied" >&2; exit 32'
stub "$work/qemu-7" qemu-i386-static 'exit 7'

check "no emulator" "$(in_env $emulate TAMARIN_QEMU_I386=/nonexistent/qemu-i386-static -- x86_32_probe)" \
  "== 32-bit x86: cannot run here ($asked, and the emulator /nonexistent/qemu-i386-static is missing or not executable)" 0
check "no private namespace" \
  "$(in_env $emulate TAMARIN_QEMU_I386=/bin/true PATH="$work/failing-unshare:$PATH" -- x86_32_probe)" \
  "== 32-bit x86: cannot run here ($asked, and no private user and mount namespace: unshare --user --map-root-user --mount failed: unshare: unshare failed: Operation not permitted)" 0

# Wine's loaders and server as stubs: a prefix whose 32-bit half wineboot left empty.
stub "$work/wine" wine64 'mkdir -p "$WINEPREFIX/drive_c/windows/system32"'
stub "$work/wine" wine 'exit 42'
stub "$work/wine" wineserver ':'
loaders="TAMARIN_WINE_X86_64=$work/wine/wine64 TAMARIN_WINE_I686=$work/wine/wine TAMARIN_WINESERVER=$work/wine/wineserver"
check "a prefix with an empty 32-bit half" \
  "$(in_env TAMARIN_X86_32=native -- "$loaders; wine_env_init '$work/build' i686 >/dev/null")" \
  "wine-env: $work/build/wineprefix-i686 has an empty 32-bit system folder (syswow64): wineboot could not run 32-bit Wine; is wine32:i386 installed? its output is in $work/build/wineprefix-i686.log" 1
check "a program's own exit code, natively" \
  "$(in_env TAMARIN_X86_32=native -- "$loaders; wine_run i686 program.exe")" "exit 42" 42
check "a 32-bit program where none runs" \
  "$(in_env TAMARIN_X86_32=no "TAMARIN_X86_32_WHY=no 32-bit compiler" -- "$loaders; wine_run i686 program.exe")" \
  "wine-env: a 32-bit program cannot run here (no 32-bit compiler)" 125

if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  echo "not checked: the steps inside a private namespace (this machine makes none)"
  [ $failures -eq 0 ] && exit 77 || exit 1
fi
check "no binfmt_misc in the namespace" \
  "$(in_env $emulate TAMARIN_QEMU_I386=/bin/true PATH="$work/failing-mount:$PATH" -- x86_32_probe)" \
  "== 32-bit x86: cannot run here ($asked, and the emulator cannot be set up: binfmt_misc cannot be mounted in a user namespace (it can from kernel 6.7): mount: binfmt_misc: permission denied)" 0
check "an emulator that fails" "$(in_env $emulate TAMARIN_QEMU_I386="$work/qemu-7/qemu-i386-static" -- x86_32_probe)" \
  "== 32-bit x86: cannot run here ($asked, and the 32-bit probe ended with 7 through $work/qemu-7/qemu-i386-static)" 0
mkdir -p "$work/mends/lib/i386-linux-gnu"
: > "$work/mends/lib/i386-linux-gnu/libtamarin-qemu-mends.so"
check "a program's own exit code, through the namespace" \
  "$(in_env TAMARIN_X86_32=emulated TAMARIN_QEMU_I386=/bin/true TAMARIN_X86_32_MENDS= -- \
       "$loaders; TAMARIN_X86_32_MENDS='$work/mends'; LD_PRELOAD=; wine_run i686 program.exe")" "exit 42" 42
check "through the namespace without the mend library" \
  "$(in_env TAMARIN_X86_32=emulated TAMARIN_QEMU_I386=/bin/true -- "$loaders; wine_run i686 program.exe")" \
  "wine-env: the emulator's mend library is not built (wine_env_init builds it into the build folder)" 125

[ $failures -eq 0 ] && echo "x86_32_ways: all cases pass" || echo "x86_32_ways: $failures case(s) failed"
[ $failures -eq 0 ]
