#!/usr/bin/env bash
# Runs a command where 32-bit x86 programs run: as it is where the kernel runs them, else
# inside a private namespace with the emulator registered (see scripts/wine-env.sh), so
# that a script that starts Wine's 32-bit loader itself works there too, for example
#   scripts/x86-32-run.sh ../shared/repro/replay.sh ACTIONS build/i686/Tamarin1.exe
# Ends with the command's exit code.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
source "$root/scripts/wine-env.sh"
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGUMENTS...]" >&2; exit 2; }
x86_32_probe
if [ "$TAMARIN_X86_32" = no ]; then
  echo "x86-32-run: 32-bit x86 cannot run here ($TAMARIN_X86_32_WHY)" >&2
  exit 125
fi
if [ "$TAMARIN_X86_32" = emulated ]; then
  mkdir -p "$out"
  x86_32_mends_build "$out" || exit 125
fi
x86_32_enter "$@"
