#!/usr/bin/env bash
# Builds and starts the release, build/i686/Tamarin1.exe, under 32-bit Wine, in the
# Japanese locale the program is laid out for: natively where this machine runs 32-bit
# x86 code, else through QEMU's user-mode emulator, and it says which. Where 32-bit code
# cannot run either way it says why and fails; `run.sh --twin` starts the x86-64 twin
# instead, when asked. It builds only what it starts: the host tools the build needs and
# that one program. Each stage is named as it starts.
# With a DISPLAY the window opens there and the script waits until it is closed; where a
# window manager runs there, the window is the manager's to decorate, move and close
# (a variant of the prefix with Wine's managed windows). Without one: a virtual display,
# a screenshot of the main window's own rectangle, then the window is closed with
# Alt+F4 as a user would, and the exit code is printed. Where no window manager runs,
# Wine draws the frame. Each run has a prefix variant of its own (scripts/wine-prefix.sh),
# removed at its end.
# `run.sh --desktop WxH` starts it inside a Wine desktop window of that size.
# Either way the script ends with the program's exit code, and ends only what it
# started: another run's program runs on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
arch=i686
desktop=
while [ $# -gt 0 ]; do
  case $1 in
    --twin) arch=x86_64; shift ;;
    --desktop)
      [[ "${2:-}" =~ ^[1-9][0-9]{2,4}x[1-9][0-9]{2,4}$ ]] ||
        { echo "run: --desktop takes the size of Wine's desktop window as WIDTHxHEIGHT, e.g. 1024x768, not '${2:-}'" >&2; exit 2; }
      desktop=$2; shift 2 ;;
    *) break ;;
  esac
done
echo "== packages"
"$root/scripts/setup.sh"
source "$root/scripts/wine-env.sh"
wine_release_ready run "$arch" "scripts/run.sh --twin starts the x86-64 twin" || exit 1
targets=(Tamarin1)
[ -z "$desktop" ] || targets+=(on_desktop)
"$root/scripts/build.sh" --only "$arch" "${targets[@]}"
exe="$out/$arch/Tamarin1.exe"
started="$(basename "$exe") ($(pe_kind "$exe"))"
case $arch/$TAMARIN_X86_32 in
  i686/native) started+=", 32-bit Wine, natively" ;;
  i686/emulated) started+=", 32-bit Wine through user-mode emulation (qemu-i386)" ;;
  *) started+=", the twin, 64-bit Wine" ;;
esac
echo "== $started: $exe"

trap wine_env_stop EXIT
# The prefix: managed windows only where a window manager runs to manage them.
wine_display_choose Tamarin1
settings=$TAMARIN_DISPLAY_SETTINGS
[ -z "$desktop" ] || settings+="${settings:+,}desktop=$desktop"
wine_env_init "$out" "$arch" "$settings"   # names its stage: the Wine prefix
wine_server_start

command=("$exe" "$@")
if [ -n "$desktop" ]; then
  # A desktop of that size (its name says it), whose window Wine's explorer opens when
  # the first program starts there; the program's own exit code comes back.
  command=("$out/$arch/tests/win/desktop/on_desktop.exe" "$TAMARIN_WINE_DESKTOP" "${command[@]}")
  echo "== inside Wine's desktop window \"$TAMARIN_WINE_DESKTOP - Wine desktop\" ($desktop)"
fi

if [ -z "${TAMARIN_XVFB_PID:-}" ]; then
  # On the user's display: the user closes the window.
  wine_run "$arch" "${command[@]}" &
  app=$!
  TAMARIN_STARTED=$app
  set +e
  wait "$app"
  code=$?
  set -e
  TAMARIN_STARTED=
  echo "Tamarin1 exit code: $code"
  exit "$code"
fi

wine_run "$arch" "${command[@]}" &
app=$!
TAMARIN_STARTED=$app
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
    [ "$code" = 0 ] || exit "$code"
  fi
  exit 1
fi
sleep 1   # let the controls paint
shot="$out/artifacts/screenshot.png"
mkdir -p "$(dirname "$shot")"
# Wine draws the frame itself (no window manager), so the X window is the whole window.
# Inside Wine's desktop window it is a window of that one, and the same holds.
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
  exit 1
fi
set +e
wait "$app"
code=$?
set -e
echo "Tamarin1 exit code: $code"
exit "$code"
