#!/usr/bin/env bash
# Builds and starts the release, build/i686/Tamarin1.exe, under 32-bit Wine, in the
# Japanese locale the program is laid out for; where this machine cannot run 32-bit x86
# code, the x86-64 twin instead, and it says so. It builds only what it starts: the
# host tools the build needs and that one program. Each stage is named as it starts.
# With a DISPLAY the window opens there and the script waits until it is closed.
# Without one: a virtual display, a screenshot of the main window's own rectangle,
# then the window is closed with Alt+F4 as a user would, and the exit code is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
echo "== packages"
"$root/scripts/setup.sh"
source "$root/scripts/wine-env.sh"
x86_32_probe
export TAMARIN_SET_UP=1
arch=i686
[ "$TAMARIN_X86_32" = yes ] || arch=x86_64
"$root/scripts/build.sh" --only "$arch" Tamarin1
exe="$out/$arch/Tamarin1.exe"
started="$(basename "$exe") ($(pe_kind "$exe"))"
[ "$arch" = i686 ] || started+=", the twin: 32-bit x86 cannot run here"
echo "== $started: $exe"

trap wine_env_stop EXIT
wine_env_init "$out" "$arch"   # names its stage: the Wine prefix

if [ -n "${DISPLAY:-}" ]; then
  echo "== Tamarin1 on $DISPLAY"
  wine_server_start
  set +e
  "$WINE" "$exe" "$@"
  code=$?
  set -e
  echo "Tamarin1 exit code: $code"
  exit 0
fi

echo "== Tamarin1 on a virtual display"
wine_display_start
wine_server_start
"$WINE" "$exe" "$@" &
app=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "run: the main window did not appear" >&2
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  exit 1
fi
sleep 1   # let the controls paint
shot="$out/artifacts/screenshot.png"
mkdir -p "$(dirname "$shot")"
# Wine draws the frame itself (no window manager), so the X window is the whole window.
import -window "$window" "$shot"
echo "screenshot: $shot ($(identify -format '%wx%h' "$shot"))"
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The window may be gone before the keys are released; xdotool then reports an X error.
xdotool key --window "$window" alt+F4 2>/dev/null || true
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "run: Tamarin1 did not end within 10 s of Alt+F4" >&2
  kill "$app" 2>/dev/null || true
  exit 1
fi
set +e
wait "$app"
code=$?
set -e
echo "Tamarin1 exit code: $code"
exit "$code"
