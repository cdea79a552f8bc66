#!/usr/bin/env bash
# Runs one Windows test program in a copy of the current Wine prefix whose screen has
# the given pixels per inch (TAMARIN_EXPECT_PPI tells the program which), then ends
# that prefix's server. Run by ctest with the environment scripts/test.sh sets up.
set -uo pipefail
# The command is the tree's TAMARIN_WINE (scripts/wine-run.sh and the architecture)
# followed by the program and its arguments.
[ $# -ge 3 ] || { echo "usage: $0 PIXELS_PER_INCH STARTER... PROGRAM [ARGUMENTS...]" >&2; exit 2; }
ppi=$1
shift
root=$(cd "$(dirname "$0")/../../.." && pwd)
source "$root/scripts/wine-env.sh"
source "$root/scripts/wine-dpi.sh"
wine_dpi_prefix "$ppi" || exit 1
trap wine_server_stop EXIT
export TAMARIN_EXPECT_PPI=$ppi
"$@"
