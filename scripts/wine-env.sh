# Sourced by the run and test scripts: a private Wine prefix and a virtual display.
# Everything started here is stopped by wine_env_stop (installed as an EXIT trap).

# A REG_MULTI_SZ of one string, as the hex bytes a .reg file writes.
wine_multi_sz() {
  printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ' ' |
    sed 's/^ //; s/ $//; s/ /,/g; s/$/,00,00,00,00/'
}

# Wine runs under the Japanese locale the program is laid out for (date formats,
# calendar headings, ANSI code page 932). A system without that locale gets it
# compiled into the build folder, found through LOCPATH.
wine_env_locale() {  # build folder
  local out=$1 name=ja_JP.UTF-8
  if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
    local dir="$out/locale"
    if [ ! -f "$dir/$name/LC_CTYPE" ]; then
      echo "== locale: building $name into $dir"
      mkdir -p "$dir"
      localedef -i ja_JP -f UTF-8 "$dir/$name" ||
        { echo "wine-env: localedef could not build $name (package locales)" >&2; return 1; }
    fi
    export LOCPATH="$dir"
  fi
  # Exported for Wine; the shell itself cannot see a LOCPATH set after it started.
  { export LANG=$name LC_ALL=$name; } 2>/dev/null
}

wine_env_init() {  # build folder
  local out=$1
  mkdir -p "$out"
  wine_env_locale "$out"
  export WINEPREFIX="$out/wineprefix"
  export WINESERVER=/usr/lib/wine/wineserver64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  export WINE=/usr/lib/wine/wine64
  if [ ! -f "$WINEPREFIX/.tamarin-prefix-v3" ]; then
    echo "== Wine prefix: creating $WINEPREFIX ($LANG)"
    rm -rf "$WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1 || true
    "$WINESERVER" -w
    # No window manager under Xvfb: let Wine draw frames itself (a close then takes
    # milliseconds), and map the window font onto a face of the same metrics.
    local reg="$out/tamarin-prefix.reg"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"' '"Decorated"="Y"' '' \
      '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
      '"ＭＳ Ｐゴシック"="Ume P Gothic"' '"MS PGothic"="Ume P Gothic"' '' \
      '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]' \
      "\"Tahoma\"=hex(7):$(wine_multi_sz 'ume-pgo4.ttf,Ume P Gothic')" '' |
      iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
    "$WINE" regedit /S "$reg" >/dev/null 2>&1
    "$WINESERVER" -w
    touch "$WINEPREFIX/.tamarin-prefix-v3"
  else
    echo "== Wine prefix: $WINEPREFIX ($LANG)"
  fi
}

wine_display_start() {  # starts Xvfb on a free display and exports DISPLAY
  local n=${TAMARIN_DISPLAY_BASE:-91}
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  TAMARIN_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
  done
  [ -e "/tmp/.X11-unix/X$n" ] || { echo "wine-env: Xvfb did not start on :$n" >&2; return 1; }
}

wine_server_start() {
  "$WINESERVER" -p >/dev/null 2>&1 || true
  # The first program starts Wine's desktop and services; started here, they do not
  # inherit (and hold open) the output pipe of the test runner.
  "$WINE" cmd /c exit >/dev/null 2>&1 || true
}

wine_env_stop() {
  [ -n "${WINESERVER:-}" ] && "$WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "${TAMARIN_XVFB_PID:-}" ]; then
    kill "$TAMARIN_XVFB_PID" 2>/dev/null || true
    wait "$TAMARIN_XVFB_PID" 2>/dev/null || true
    TAMARIN_XVFB_PID=
  fi
}
