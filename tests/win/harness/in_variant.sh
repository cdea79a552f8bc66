#!/usr/bin/env bash
# Runs one Windows test program on a display of its own in a variant of the tree's Wine
# prefix with the settings given (scripts/wine-prefix.sh), added to the tree's own:
# TAMARIN_EXPECT_PPI and TAMARIN_EXPECT_UI_FACE tell the program the resolution and the
# platform's text face it is to find. Run by ctest with the environment that
# scripts/test.sh (or wine_env_init) sets up.
#   in_variant.sh SETTINGS STARTER... PROGRAM [ARGUMENTS...]
set -uo pipefail
# The command is the tree's TAMARIN_WINE (scripts/wine-run.sh and the architecture)
# followed by the program and its arguments.
[ $# -ge 3 ] || { echo "usage: $0 SETTINGS STARTER... PROGRAM [ARGUMENTS...]" >&2; exit 2; }
settings=$1
shift
root=$(cd "$(dirname "$0")/../../.." && pwd)
source "$root/scripts/wine-env.sh"
IFS=',' read -ra list <<<"$settings"
for setting in "${list[@]}"; do
  case $setting in
    ppi=*) export TAMARIN_EXPECT_PPI=${setting#ppi=} ;;
    face=*) export TAMARIN_EXPECT_UI_FACE=${setting#face=} ;;
  esac
done
wine_isolated "${TAMARIN_WINE_SETTINGS:+$TAMARIN_WINE_SETTINGS,}$settings" "$@"
