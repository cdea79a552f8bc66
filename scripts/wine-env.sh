# Sourced by the build, run and test scripts: where Wine is, whether this machine runs
# 32-bit x86 code, a private Wine prefix per architecture and a virtual display.
# Everything started here is stopped by wine_env_stop (installed as an EXIT trap).

# Wine's loaders, named here and nowhere else (scripts/build.sh hands them to CMake).
# A PE32 is started with the 32-bit loader itself: through the 64-bit one it runs under
# start.exe, which hides its exit code. Both share the 64-bit server in a win64 prefix.
TAMARIN_WINE_I686=/usr/lib/wine/wine
TAMARIN_WINE_X86_64=/usr/lib/wine/wine64
TAMARIN_WINESERVER=/usr/lib/wine/wineserver64

wine_loader() {  # i686 | x86_64: the loader that starts that architecture's programs
  case $1 in
    i686) echo "$TAMARIN_WINE_I686" ;;
    x86_64) echo "$TAMARIN_WINE_X86_64" ;;
    *) echo "wine-env: no Wine loader for architecture '$1'" >&2; return 1 ;;
  esac
}

# Whether this machine executes 32-bit x86 code: a -m32 program built and run once.
# Sets and exports TAMARIN_X86_32 (yes or no) and TAMARIN_X86_32_WHY, so the scripts this
# one starts take the answer as it is; the script that probes says it in one line.
# With --quiet it only sets the answer.
x86_32_probe() {
  [ -n "${TAMARIN_X86_32:-}" ] && return 0
  local dir code=0
  dir=$(mktemp -d)
  printf 'int main(void) { return sizeof(void *) == 4 ? 0 : 3; }\n' > "$dir/probe.c"
  TAMARIN_X86_32=no
  if ! cc -m32 "$dir/probe.c" -o "$dir/probe" 2>"$dir/log"; then
    TAMARIN_X86_32_WHY="no 32-bit compiler: cc -m32 failed, package g++-multilib"
  else
    "$dir/probe" 2>/dev/null || code=$?
    case $code in
      0) TAMARIN_X86_32=yes TAMARIN_X86_32_WHY= ;;
      126) TAMARIN_X86_32_WHY="kernel without IA32 emulation" ;;
      *) TAMARIN_X86_32_WHY="a 32-bit program ended with $code" ;;
    esac
  fi
  rm -rf "$dir"
  export TAMARIN_X86_32 TAMARIN_X86_32_WHY
  [ "${1:-}" = --quiet ] || x86_32_say
}

x86_32_say() {
  if [ "$TAMARIN_X86_32" = yes ]; then
    echo "== 32-bit x86: runs natively"
  else
    echo "== 32-bit x86: cannot run here ($TAMARIN_X86_32_WHY): Windows-side tests use the x86-64 twin only"
  fi
}

# The architectures whose Windows programs run here: the release first, where it can.
wine_architectures() {
  x86_32_probe --quiet
  if [ "$TAMARIN_X86_32" = yes ]; then echo i686 x86_64; else echo x86_64; fi
}

# "PE32, i686" or "PE32+, x86-64", read from the executable's headers.
pe_kind() {  # file
  local offset machine magic
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
  magic=$(od -An -tx2 -j$((offset + 24)) -N2 "$1" 2>/dev/null | tr -d ' ')
  case $magic/$machine in
    010b/014c) echo "PE32, i686" ;;
    020b/8664) echo "PE32+, x86-64" ;;
    *) echo "wine-env: $1 is neither a PE32 for i686 nor a PE32+ for x86-64 ($magic/$machine)" >&2; return 1 ;;
  esac
}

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

# The environment for one architecture's programs: its loader as $WINE and a prefix of
# its own (the twin's is build/wineprefix, the release's build/wineprefix-i686). The
# prefix is marked good only when it was created and configured without a failure.
wine_env_init() {  # build folder [i686 | x86_64, default x86_64]
  local out arch=${2:-x86_64}
  mkdir -p "$1"
  out=$(cd "$1" && pwd)  # Wine takes only an absolute WINEPREFIX
  wine_env_locale "$out"
  WINE=$(wine_loader "$arch")
  export WINE
  if [ "$arch" = i686 ]; then
    x86_32_probe --quiet
    if [ "$TAMARIN_X86_32" != yes ]; then
      echo "wine-env: 32-bit Wine cannot run here ($TAMARIN_X86_32_WHY)" >&2
      return 1
    fi
  fi
  if [ ! -x "$WINE" ]; then
    echo "wine-env: Wine's $arch loader $WINE is missing (scripts/setup.sh installs it)" >&2
    return 1
  fi
  export WINEPREFIX="$out/wineprefix" WINESERVER=$TAMARIN_WINESERVER WINEARCH=win64
  [ "$arch" = x86_64 ] || WINEPREFIX="$out/wineprefix-$arch"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  local marker="$WINEPREFIX/.tamarin-prefix-v4"
  if [ -f "$marker" ]; then
    echo "== Wine prefix: $WINEPREFIX ($LANG)"
    return 0
  fi
  echo "== Wine prefix: creating $WINEPREFIX ($LANG)"
  rm -rf "$WINEPREFIX"
  local log="$out/wineprefix-$arch.log"
  if ! "$TAMARIN_WINE_X86_64" wineboot -i >"$log" 2>&1 || ! "$WINESERVER" -w; then
    echo "wine-env: wineboot could not create $WINEPREFIX; its output is in $log" >&2
    tail -n 20 "$log" >&2
    return 1
  fi
  # The 32-bit programs run in the prefix's 32-bit system folder, which wineboot fills
  # only when 32-bit Wine is installed.
  if [ "$arch" = i686 ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "wine-env: $WINEPREFIX has no 32-bit system folder (syswow64); is wine32:i386 installed?" >&2
    return 1
  fi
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
  if ! "$TAMARIN_WINE_X86_64" regedit /S "$reg" >>"$log" 2>&1 || ! "$WINESERVER" -w; then
    echo "wine-env: regedit could not configure $WINEPREFIX; its output is in $log" >&2
    return 1
  fi
  # regedit ends with 0 on a file it could not read; ask for one value of each key.
  local entry key value expected
  for entry in 'HKCU\Software\Wine\X11 Driver|Managed|N' \
               'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes|MS PGothic|Ume P Gothic'; do
    IFS='|' read -r key value expected <<<"$entry"
    if ! "$TAMARIN_WINE_X86_64" reg query "$key" /v "$value" 2>>"$log" | tr -d '\r' |
         grep -q "^[[:space:]]*$value[[:space:]]*REG_SZ[[:space:]]*$expected\$"; then
      echo "wine-env: $WINEPREFIX lacks $key\\$value = \"$expected\" after regedit; see $log" >&2
      return 1
    fi
  done
  "$WINESERVER" -w
  touch "$marker"
}

# Starts Xvfb on a display that Xvfb itself finds free and reports (-displayfd), so two
# runs side by side never share one, and exports DISPLAY.
wine_display_start() {
  local fifo number=
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  TAMARIN_XVFB_PID=$!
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

wine_server_start() {
  "$WINESERVER" -p >/dev/null 2>&1 || true
  # The first program starts Wine's desktop and services; started here, they do not
  # inherit (and hold open) the output pipe of the test runner.
  "$WINE" cmd /c exit >/dev/null 2>&1 || true
}

# Ends the server of the current prefix and every program in it.
wine_server_stop() {
  [ -n "${WINESERVER:-}" ] && [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k >/dev/null 2>&1 || true
}

wine_env_stop() {
  wine_server_stop
  if [ -n "${TAMARIN_XVFB_PID:-}" ]; then
    kill "$TAMARIN_XVFB_PID" 2>/dev/null || true
    wait "$TAMARIN_XVFB_PID" 2>/dev/null || true
    TAMARIN_XVFB_PID=
  fi
}
