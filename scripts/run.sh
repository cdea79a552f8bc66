#!/usr/bin/env bash
# Builds and starts the release, build/i686/Tamarin1.exe, under 32-bit Wine, in the
# Japanese locale the program is laid out for: natively where this machine runs 32-bit
# x86 code, else through QEMU's user-mode emulator, and it says which. Where 32-bit code
# cannot run either way it says why and fails; `run.sh --twin` starts the x86-64 twin
# instead, when asked. It builds only what it starts: the host tools the build needs and
# that one program. Each stage is named as it starts.
# With a DISPLAY the window opens there and the script waits until it is closed.
# Without one: a virtual display, a screenshot of the main window's own rectangle,
# then the window is closed with Alt+F4 as a user would, and the exit code is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
arch=i686
if [ "${1:-}" = --twin ]; then
  arch=x86_64
  shift
fi
echo "== packages"
"$root/scripts/setup.sh"
source "$root/scripts/wine-env.sh"
x86_32_probe
export TAMARIN_SET_UP=1
if [ "$arch" = i686 ] && [ "$TAMARIN_X86_32" = no ]; then
  echo "run: the release cannot run here: 32-bit x86 $TAMARIN_X86_32_WHY (scripts/run.sh --twin starts the x86-64 twin)" >&2
  exit 1
fi
"$root/scripts/build.sh" --only "$arch" Tamarin1
exe="$out/$arch/Tamarin1.exe"
started="$(basename "$exe") ($(pe_kind "$exe"))"
case $arch/$TAMARIN_X86_32 in
  i686/native) started+=", 32-bit Wine, natively" ;;
  i686/emulated) started+=", 32-bit Wine through user-mode emulation (qemu-i386)" ;;
  *) started+=", the twin, 64-bit Wine" ;;
esac
echo "== $started: $exe"

trap wine_env_stop EXIT
wine_env_init "$out" "$arch"   # names its stage: the Wine prefix

if [ -n "${DISPLAY:-}" ]; then
  echo "== Tamarin1 on $DISPLAY"
  wine_server_start
  set +e
  wine_run "$arch" "$exe" "$@"
  code=$?
  set -e
  echo "Tamarin1 exit code: $code"
  exit 0
fi

echo "== Tamarin1 on a virtual display"
wine_display_start
wine_server_start
wine_run "$arch" "$exe" "$@" &
app=$!
# Through the emulator the window takes some seconds to come; either way a window that
# never comes is a failure, after a limit.
limit=20
[ "$arch/$TAMARIN_X86_32" != i686/emulated ] || limit=90
window=
for _ in $(seq $((limit * 10))); do
  window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  if kill -0 "$app" 2>/dev/null; then
    echo "run: the main window did not appear within $limit s" >&2
  else
    wait "$app" && code=0 || code=$?
    echo "run: Tamarin1 ended with exit code $code before its main window appeared" >&2
  fi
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
for _ in $(seq $((limit * 10))); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "run: Tamarin1 did not end within $limit s of Alt+F4" >&2
  kill "$app" 2>/dev/null || true
  exit 1
fi
set +e
wait "$app"
code=$?
set -e
echo "Tamarin1 exit code: $code"
exit "$code"
