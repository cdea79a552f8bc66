#!/usr/bin/env bash
# Start-up figure under Wine: Tamarin1 (the x86-64 twin) against the same window
# written directly against the Windows API (bench/raw_form.cpp), started in
# alternating pairs on a private virtual display. Prints both medians and their ratio.
#   scripts/bench-startup.sh [pairs]      (default 15)
#   scripts/bench-startup.sh --list EXE   the window tree that EXE creates
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
[ -f "$out/x86_64/build.ninja" ] || "$root/scripts/build.sh"
cmake --build "$out/x86_64" --target Tamarin1 raw_form startup_driver >/dev/null

source "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_init "$out"
wine_display_start
wine_server_start

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
driver="$out/x86_64/bench/startup_driver.exe"
if [ "${1:-}" = "--list" ]; then
  "$WINE" "$driver" --list "$(windows_path "$(realpath "$2")")"
else
  "$WINE" "$driver" "$(windows_path "$out/x86_64/Tamarin1.exe")" \
    "$(windows_path "$out/x86_64/bench/raw_form.exe")" "${1:-15}"
fi
