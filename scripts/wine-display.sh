# Sourced by scripts/wine-env.sh: the displays the programs show on, a private virtual
# one or the user's, and the window manager that runs there.

# Starts Xvfb on a display that Xvfb itself finds free and reports (-displayfd), so two
# runs side by side never share one, and exports DISPLAY. The shell that started it
# ends it (wine_env_stop); a subshell that calls wine_env_stop leaves it running.
wine_display_start() {
  local fifo number=
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  TAMARIN_XVFB_PID=$! TAMARIN_XVFB_OWNER=$BASHPID
  read -r -t 20 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ] || ! kill -0 "$TAMARIN_XVFB_PID" 2>/dev/null; then
    echo "wine-env: Xvfb ended without giving a display" >&2
    wait "$TAMARIN_XVFB_PID" 2>/dev/null || true
    TAMARIN_XVFB_PID=
    return 1
  fi
  export DISPLAY=":$number"
}

# The name of the window manager on $DISPLAY, as it announces itself to programs
# (_NET_SUPPORTING_WM_CHECK on the root window names a window of the manager that
# names itself again); fails where none announces itself.
wine_window_manager() {
  local id name
  id=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$id" ] || return 1
  xprop -id "$id" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "# $id\$" || return 1
  name=$(xprop -id "$id" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
  echo "${name:-a window manager without a name}"
}

# Where a script's programs show: the user's DISPLAY, managed by its window manager
# (the prefix's setting "managed") or with Wine drawing the frames where none runs
# there, or a virtual display of its own. Says which in one line after the label; sets
# TAMARIN_DISPLAY_SETTINGS, the prefix settings for wine_env_init.
wine_display_choose() {  # label
  local manager
  TAMARIN_DISPLAY_SETTINGS=
  if [ -n "${DISPLAY:-}" ]; then
    if manager=$(wine_window_manager); then
      TAMARIN_DISPLAY_SETTINGS=managed
      echo "== $1 on $DISPLAY, managed by its window manager ($manager)"
    else
      echo "== $1 on $DISPLAY, no window manager there (none sets _NET_SUPPORTING_WM_CHECK): Wine draws the frame"
    fi
  else
    echo "== $1 on a virtual display"
    wine_display_start
  fi
}
