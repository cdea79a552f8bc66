#!/usr/bin/env bash
# Checks this platform with the inspector: builds Tamarin1 and tamarin-inspect (the
# release's, or the x86-64 twin's with --twin), starts the inspector with
# `--start Tamarin1.exe` and the options given, prints its report and ends with its exit
# code (the facts that differ or cannot be read; 255: it could not inspect).
#   scripts/inspect.sh [--twin] [INSPECTOR OPTIONS...]
#   scripts/inspect.sh [--twin] --matrix [--steps N]   under each platform setting
#                                          (scripts/inspect-matrix.sh)
# On the user's DISPLAY where one is given (managed by its window manager where one
# runs, as run.sh does), on a virtual display of its own otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
arch=i686
if [ "${1:-}" = --twin ]; then
  arch=x86_64
  shift
fi
if [ "${1:-}" = --matrix ]; then
  shift
  "$root/scripts/setup.sh"
  exec "$root/scripts/inspect-matrix.sh" "$arch" "$@"
fi
echo "== packages"
"$root/scripts/setup.sh"
source "$root/scripts/wine-env.sh"
wine_release_ready inspect "$arch" "scripts/inspect.sh --twin checks the x86-64 twin" || exit 1
"$root/scripts/build.sh" --only "$arch" Tamarin1 tamarin-inspect

trap wine_env_stop EXIT
wine_display_choose tamarin-inspect
wine_env_init "$out" "$arch" "$TAMARIN_DISPLAY_SETTINGS"
wine_server_start

program="Z:${out//\//\\}\\$arch\\Tamarin1.exe"
echo "== tamarin-inspect --start $program $*"
wine_run "$arch" "$out/$arch/tamarin-inspect.exe" --start "$program" "$@" &
TAMARIN_STARTED=$!
set +e
wait "$TAMARIN_STARTED"
code=$?
set -e
TAMARIN_STARTED=
exit "$code"
