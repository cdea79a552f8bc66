# Sourced by scripts/wine-env.sh: the 32-bit way, how this machine executes 32-bit x86
# code (the release's), and running a command where it runs.

# How this machine executes 32-bit x86 code, as TAMARIN_X86_32:
#   native    the kernel runs it;
#   emulated  QEMU's user-mode emulator runs it, registered with binfmt_misc in a private
#             user and mount namespace (x86_32_enter), so that every 32-bit program a
#             32-bit program starts runs through it too; nothing outside changes;
#   no        neither: TAMARIN_X86_32_WHY names the step that failed.
# TAMARIN_X86_32_EMULATE=1 takes the emulated way on a machine that runs 32-bit code
# natively, to try that way where it is not needed. The answer is exported, so the
# scripts this one starts take it as it is; the script that probes says it in one line.
# With --quiet it only sets the answer.
TAMARIN_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# An i386 ELF executable (e_ident class 32-bit, little-endian; e_type EXEC or DYN;
# e_machine 3), as binfmt_misc matches it: magic and mask, escaped for its register file.
TAMARIN_I386_ELF_MAGIC='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
TAMARIN_I386_ELF_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# The host address of every emulated program's address 0 (the kernel keeps the first
# page unmapped, so it cannot be 0).
TAMARIN_QEMU_GUEST_BASE=0x10000

# A 32-bit program that ends with 0 where it runs as one, built into the folder given.
x86_32_probe_program() {  # folder
  printf 'int main(void) { return sizeof(void *) == 4 ? 0 : 3; }\n' > "$1/probe.c"
  cc -m32 "$1/probe.c" -o "$1/probe" 2>"$1/log"
}

# The user-mode emulator: TAMARIN_QEMU_I386, else the one on the PATH; empty if none.
x86_32_emulator() {
  echo "${TAMARIN_QEMU_I386:-$(command -v qemu-i386-static || command -v qemu-i386 || true)}"
}

x86_32_probe() {
  [ -n "${TAMARIN_X86_32:-}" ] && return 0
  local dir code=0
  dir=$(mktemp -d)
  TAMARIN_X86_32=no
  if ! x86_32_probe_program "$dir"; then
    TAMARIN_X86_32_WHY="no 32-bit compiler: cc -m32 failed, package g++-multilib"
  else
    if [ "${TAMARIN_X86_32_EMULATE:-}" = 1 ]; then
      code=emulate
    else
      "$dir/probe" 2>/dev/null || code=$?
    fi
    case $code in
      0) TAMARIN_X86_32=native TAMARIN_X86_32_WHY= ;;
      126|emulate) x86_32_emulation_probe "$dir/probe" ;;
      *) TAMARIN_X86_32_WHY="a 32-bit program ended with $code" ;;
    esac
  fi
  rm -rf "$dir"
  export TAMARIN_X86_32 TAMARIN_X86_32_WHY
  [ "${1:-}" = --quiet ] || x86_32_say
}

# Whether the kernel itself runs 32-bit x86 code, without the emulator: the set-up asks
# before it knows which packages the answer needs.
x86_32_native() {
  [ "${TAMARIN_X86_32_EMULATE:-}" = 1 ] && return 1
  [ "${TAMARIN_X86_32:-}" = native ] && return 0
  local dir result=1
  dir=$(mktemp -d)
  x86_32_probe_program "$dir" && "$dir/probe" 2>/dev/null && result=0
  rm -rf "$dir"
  return $result
}

# The emulated way, step by step; the first step that fails is named in the answer.
# TAMARIN_QEMU_I386 names the emulator; by default it is found on the PATH.
x86_32_emulation_probe() {  # a 32-bit probe program
  local qemu out code=0 native_why="kernel without IA32 emulation"
  [ "${TAMARIN_X86_32_EMULATE:-}" != 1 ] || native_why="emulation asked for (TAMARIN_X86_32_EMULATE=1)"
  TAMARIN_X86_32=no
  qemu=$(x86_32_emulator)
  if [ -z "$qemu" ]; then
    TAMARIN_X86_32_WHY="$native_why, and no qemu-i386-static (package qemu-user-static; scripts/setup.sh installs it)"
    return 0
  fi
  if [ ! -x "$qemu" ]; then
    TAMARIN_X86_32_WHY="$native_why, and the emulator $qemu is missing or not executable"
    return 0
  fi
  if ! out=$(unshare --user --map-root-user --mount true 2>&1); then
    TAMARIN_X86_32_WHY="$native_why, and no private user and mount namespace: unshare --user --map-root-user --mount failed: ${out:-no message}"
    return 0
  fi
  # Inside the namespace a program is user 0 and looks for Wine's server of user 0,
  # which is this user's own only when this user is root.
  if [ "$(id -u)" != 0 ]; then
    TAMARIN_X86_32_WHY="$native_why, and the emulated way needs root: inside its namespace Wine looks for the server of user 0, not of user $(id -u)"
    return 0
  fi
  out=$(TAMARIN_QEMU_I386=$qemu unshare --user --map-root-user --mount -- \
          "$TAMARIN_SCRIPTS/x86-32-namespace.sh" "$1" 2>&1) || code=$?
  case $code in
    0) TAMARIN_X86_32=emulated TAMARIN_X86_32_WHY= TAMARIN_QEMU_I386=$qemu
       export TAMARIN_QEMU_I386 ;;
    125) TAMARIN_X86_32_WHY="$native_why, and the emulator cannot be set up: ${out#x86-32-namespace: }" ;;
    *) TAMARIN_X86_32_WHY="$native_why, and the 32-bit probe ended with $code through $qemu${out:+: $out}" ;;
  esac
}

x86_32_say() {
  case $TAMARIN_X86_32 in
    native) echo "== 32-bit x86: runs natively" ;;
    emulated) echo "== 32-bit x86: through user-mode emulation (qemu-i386)" ;;
    *) echo "== 32-bit x86: cannot run here ($TAMARIN_X86_32_WHY)" ;;
  esac
}

# Runs a command where 32-bit x86 programs run: as it is where the kernel runs them or
# inside the namespace already; else in a new private namespace with the emulator
# registered and its mend library preloaded. Returns the command's own exit code.
x86_32_enter() {  # command...
  if [ "${TAMARIN_X86_32:-}" != emulated ] || [ -n "${TAMARIN_X86_32_NAMESPACE:-}" ]; then
    "$@"
    return
  fi
  if [ -z "${TAMARIN_X86_32_MENDS:-}" ] || [ ! -f "$TAMARIN_X86_32_MENDS/lib/i386-linux-gnu/libtamarin-qemu-mends.so" ]; then
    echo "wine-env: the emulator's mend library is not built (wine_env_init builds it into the build folder)" >&2
    return 125
  fi
  TAMARIN_QEMU_I386=$(x86_32_emulator) unshare --user --map-root-user --mount -- "$TAMARIN_SCRIPTS/x86-32-namespace.sh" "$@"
}

# Builds the library that mends the emulator's faults, from tools/emulation, into the
# build folder: the 32-bit one for the emulated programs and the 64-bit one for Wine's
# server (and, doing nothing, for every other 64-bit process in the namespace), each
# found through ld.so's $LIB.
x86_32_mends_build() {  # build folder
  local dir=$1/emulation source=$TAMARIN_SCRIPTS/../tools/emulation/qemu_i386_mends.c lib
  for lib in "i386-linux-gnu -m32" "x86_64-linux-gnu -m64"; do
    set -- $lib
    if [ ! -f "$dir/lib/$1/libtamarin-qemu-mends.so" ] || [ "$source" -nt "$dir/lib/$1/libtamarin-qemu-mends.so" ]; then
      mkdir -p "$dir/lib/$1"
      gcc "$2" -O2 -Wall -Wextra -Werror -shared -fPIC -o "$dir/lib/$1/libtamarin-qemu-mends.so" "$source" ||
        { echo "wine-env: gcc $2 could not build the emulator's mend library from $source" >&2; return 1; }
    fi
  done
  TAMARIN_X86_32_MENDS=$(cd "$dir" && pwd)
  export TAMARIN_X86_32_MENDS
}

# Where programs are about to run through the emulator, a server of the prefix runs
# outside first (a running one is kept; this one then ends at once). A program that
# found none would start its own, inside its namespace.
x86_32_server_outside() {
  [ "${TAMARIN_X86_32:-}" = emulated ] && [ -z "${TAMARIN_X86_32_NAMESPACE:-}" ] || return 0
  [ -n "${WINEPREFIX:-}" ] && [ -n "${WINESERVER:-}" ] || return 0
  mkdir -p "$WINEPREFIX"
  wine_server_command -p10 >/dev/null 2>&1 || true
}
