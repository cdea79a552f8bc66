#!/usr/bin/env bash
# Starts one Windows program under Wine, the way scripts/wine-env.sh's wine_run does
# (natively or through the emulator), in the prefix the environment names; ends with the
# program's own exit code. CTest starts every Windows-side test program through it.
#   wine-run.sh i686|x86_64 PROGRAM [ARGUMENTS...]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
[ $# -ge 2 ] || { echo "usage: $0 i686|x86_64 PROGRAM [ARGUMENTS...]" >&2; exit 125; }
# TAMARIN_TEST_ISOLATION=1 (scripts/test.sh sets it, so ctest may run tests side by side):
# each program started here gets its own display and a variant of its own with the
# settings of the current one; what it starts in turn runs there.
if [ "${TAMARIN_TEST_ISOLATION:-}" = 1 ] && [ -z "${TAMARIN_ISOLATED:-}" ]; then
  wine_isolated "${TAMARIN_WINE_SETTINGS:-}" wine_run "$@"
else
  wine_run "$@"
fi
