#!/usr/bin/env bash
# Builds everything and runs every test: the host tests (sanitizers on, then again
# as 32-bit x86 under an emulator), the Windows-side tests of the x86-64 twin under
# Wine on a private virtual display, and the fuzz targets for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
"$root/scripts/build.sh"

status=0
echo "== host tests"
ctest --test-dir "$out/host" --output-on-failure -j2 || status=1
# The same host tests as 32-bit x86, each run through the emulator named by the tree.
ctest --test-dir "$out/host32" --output-on-failure -j2 || status=1

source "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_init "$out"
wine_display_start
wine_server_start
export TAMARIN_ARTIFACTS="$out/artifacts"
mkdir -p "$TAMARIN_ARTIFACTS"
echo "== Windows-side tests under Wine"
ctest --test-dir "$out/x86_64" --output-on-failure || status=1
wine_env_stop
# Screenshots are taken as bitmaps inside Wine; keep them as PNG.
for shot in "$TAMARIN_ARTIFACTS"/*.bmp; do
  [ -e "$shot" ] && convert "$shot" "${shot%.bmp}.png" && rm -f "$shot"
done

if [ -x "$root/scripts/fuzz.sh" ]; then
  echo "== fuzzing"
  "$root/scripts/fuzz.sh" "$out" "${TAMARIN_FUZZ_SECONDS:-60}" || status=1
fi

[ $status -eq 0 ] && echo "test: all passed" || echo "test: FAILURES (see above)"
exit $status
