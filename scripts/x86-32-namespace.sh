#!/usr/bin/env bash
# Started by wine-env.sh (x86_32_enter) as the first process of a private user and mount
# namespace: mounts the namespace's own binfmt_misc, registers QEMU's i386 emulator there
# for 32-bit x86 ELF programs, preloads the library that mends the emulator's faults
# (when TAMARIN_X86_32_MENDS names its folder) and becomes the command. Nothing outside
# the namespace changes. A step that fails says which, and ends with 125.
#   x86-32-namespace.sh command...     (TAMARIN_QEMU_I386: the emulator's path)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x86-32.sh"
fail() { echo "x86-32-namespace: $*" >&2; exit 125; }

qemu=${TAMARIN_QEMU_I386:-}
[ -x "$qemu" ] || fail "no emulator to register: TAMARIN_QEMU_I386 is '${qemu}'"
binfmt=/proc/sys/fs/binfmt_misc
out=$(mount -t binfmt_misc binfmt_misc "$binfmt" 2>&1) ||
  fail "binfmt_misc cannot be mounted in a user namespace (it can from kernel 6.7): ${out:-mount failed}"
# P keeps the program's own argv[0]; F opens the emulator now, so it is found from any
# mount namespace and any root the programs see later.
out=$(printf ':tamarin-i386:M::%s:%s:%s:PF' "$TAMARIN_I386_ELF_MAGIC" "$TAMARIN_I386_ELF_MASK" "$qemu" \
        2>&1 >"$binfmt/register") || fail "binfmt_misc refused the qemu-i386 handler: ${out:-write failed}"

# Inside, 32-bit programs run (through the emulator): a probe here must not say "natively".
export TAMARIN_X86_32_NAMESPACE=1 TAMARIN_X86_32=emulated TAMARIN_X86_32_WHY= TAMARIN_QEMU_I386=$qemu
# Debian's 32-bit Wine has no preloader; its loader would execute itself again.
export WINELOADERNOEXEC=1
# Every emulated program's address 0 lies at one host address, which the server adds
# when it reads or writes their memory (ReadProcessMemory, WriteProcessMemory,
# cross-process messages): see the mend library's 64-bit half.
export QEMU_GUEST_BASE=$TAMARIN_QEMU_GUEST_BASE
if [ -n "${TAMARIN_X86_32_MENDS:-}" ]; then
  # ld.so reads $LIB as the folder of its own kind: the 32-bit processes take the
  # mends, the 64-bit ones an empty library.
  export LD_PRELOAD="$TAMARIN_X86_32_MENDS/\$LIB/libtamarin-qemu-mends.so${LD_PRELOAD:+ $LD_PRELOAD}"
fi
exec "$@"
