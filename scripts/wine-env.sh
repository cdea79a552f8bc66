# Sourced by the build, run and test scripts: where Wine is, the one way to start a
# Windows program, the environment of one use (its prefix, a variant of the
# architecture's base: scripts/wine-prefix.sh) and the server that the scripts sharing
# a prefix share. The 32-bit way is in scripts/x86-32.sh, the displays in
# scripts/wine-display.sh; all three are sourced here. Everything started here is stopped
# by wine_env_stop (installed as an EXIT trap).

# Wine's loaders, named here and nowhere else (scripts/build.sh hands them to CMake).
# A PE32 is started with the 32-bit loader itself: through the 64-bit one it runs under
# start.exe, which hides its exit code. Both share the 64-bit server in a win64 prefix.
TAMARIN_WINE_I686=/usr/lib/wine/wine
TAMARIN_WINE_X86_64=/usr/lib/wine/wine64
TAMARIN_WINESERVER=/usr/lib/wine/wineserver64
source "$(dirname "${BASH_SOURCE[0]}")/x86-32.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"

wine_loader() {  # i686 | x86_64: the loader that starts that architecture's programs
  case $1 in
    i686) echo "$TAMARIN_WINE_I686" ;;
    x86_64) echo "$TAMARIN_WINE_X86_64" ;;
    *) echo "wine-env: no Wine loader for architecture '$1'" >&2; return 1 ;;
  esac
}

# The architectures whose Windows programs run here: the release first, where it can.
wine_architectures() {
  x86_32_probe --quiet
  if [ "$TAMARIN_X86_32" = no ]; then echo x86_64; else echo i686 x86_64; fi
}

# For a script that starts the release (or, asked, the twin): says how 32-bit x86 runs
# here, and fails where the release cannot run, naming what to do instead.
wine_release_ready() {  # script's name, i686 | x86_64, what to do instead
  x86_32_probe
  export TAMARIN_SET_UP=1
  if [ "$2" = i686 ] && [ "$TAMARIN_X86_32" = no ]; then
    echo "$1: the release cannot run here: 32-bit x86 $TAMARIN_X86_32_WHY ($3)" >&2
    return 1
  fi
}

# Starts a Windows program of either architecture with its loader, natively or through
# the emulator, in the prefix wine_env_init made; returns the program's own exit code.
# This is the one way every script and every Windows-side test (CTest's TAMARIN_WINE,
# scripts/wine-run.sh) starts a Windows program.
wine_run() {  # i686 | x86_64, program, arguments...
  local loader
  loader=$(wine_loader "$1") || return 125
  shift
  if [ "$loader" = "$TAMARIN_WINE_I686" ]; then
    x86_32_probe --quiet
    if [ "$TAMARIN_X86_32" = no ]; then
      echo "wine-env: a 32-bit program cannot run here ($TAMARIN_X86_32_WHY)" >&2
      return 125
    fi
  fi
  wine_command "$loader" "$@"
}

# Any Wine command (loader, server, wineboot) on the current prefix: on the release's
# prefix the programs run where 32-bit programs run. The server always runs outside any
# namespace, and is started there first: made in the initial namespace, it may reach the
# memory of the programs in every namespace made from it (WriteProcessMemory and the
# like), where a server inside one namespace reaches none in another.
wine_command() {  # command...
  if [ "$1" = "$TAMARIN_WINESERVER" ]; then
    wine_server_command "${@:2}"
  elif [ "${TAMARIN_WINE_ARCH:-}" = i686 ] || [ "$1" = "$TAMARIN_WINE_I686" ]; then
    x86_32_server_outside
    x86_32_enter "$@"
  else
    "$@"
  fi
}

# The server, with the mend that lets it reach the emulated programs' memory where
# programs run through the emulator.
wine_server_command() {  # server arguments...
  if [ "${TAMARIN_X86_32:-}" = emulated ] && [ -n "${TAMARIN_X86_32_MENDS:-}" ]; then
    LD_PRELOAD="$TAMARIN_X86_32_MENDS/lib/x86_64-linux-gnu/libtamarin-qemu-mends.so" \
      TAMARIN_QEMU_GUEST_BASE=$TAMARIN_QEMU_GUEST_BASE "$WINESERVER" "$@"
  else
    "$WINESERVER" "$@"
  fi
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

# Wine runs under the Japanese locale the program is laid out for (date formats,
# calendar headings, ANSI code page 932). A system without that locale gets it
# compiled into the build folder, found through LOCPATH.
wine_env_locale() {  # build folder
  local out=$1 name=ja_JP.UTF-8
  if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
    local dir="$out/locale"
    if [ ! -f "$dir/$name/LC_CTYPE" ]; then
      mkdir -p "$dir"
      # Both Windows trees set up at once: one builds, the other waits for it (two
      # localedefs into one folder failed with "File exists"). Built aside and moved
      # in whole, so that a build cut short is never taken for one.
      if ! (
        flock -x 9
        [ -f "$dir/$name/LC_CTYPE" ] && exit 0
        echo "== locale: building $name into $dir"
        rm -rf "$dir/$name" "$dir/$name.partial"
        localedef -i ja_JP -f UTF-8 "$dir/$name.partial" && mv "$dir/$name.partial" "$dir/$name"
      ) 9>"$dir/.lock"; then
        echo "wine-env: localedef could not build $name into $dir (package locales)" >&2
        return 1
      fi
    fi
    export LOCPATH="$dir"
  fi
  # Exported for Wine; the shell itself cannot see a LOCPATH set after it started.
  { export LANG=$name LC_ALL=$name; } 2>/dev/null
}

# The environment for one architecture's programs in a new variant of its base prefix
# with the settings given (scripts/wine-prefix.sh; none: the base's own): its loader as
# $WINE, $WINEPREFIX and what wine_prefix_variant exports. The variant is this shell's,
# removed by wine_env_stop.
wine_env_init() {  # build folder [i686 | x86_64, default x86_64] [settings]
  local out arch=${2:-x86_64}
  mkdir -p "$1"
  out=$(cd "$1" && pwd)  # Wine takes only an absolute WINEPREFIX
  wine_env_locale "$out" || return 1
  WINE=$(wine_loader "$arch")
  export WINE
  TAMARIN_WINE_ARCH=$arch
  export TAMARIN_WINE_ARCH
  x86_32_probe --quiet
  if [ "$arch" = i686 ] && [ "$TAMARIN_X86_32" = no ]; then
    echo "wine-env: 32-bit Wine cannot run here ($TAMARIN_X86_32_WHY)" >&2
    return 1
  fi
  [ "$TAMARIN_X86_32" != emulated ] || x86_32_mends_build "$out" || return 1
  if [ "$arch" = i686 ] && [ ! -x "$TAMARIN_WINE_I686" ]; then
    echo "wine-env: 32-bit Wine's loader $TAMARIN_WINE_I686 is missing (package wine32:i386; scripts/setup.sh installs it)" >&2
    return 1
  fi
  if [ ! -x "$WINE" ]; then
    echo "wine-env: Wine's $arch loader $WINE is missing (scripts/setup.sh installs it)" >&2
    return 1
  fi
  export WINESERVER=$TAMARIN_WINESERVER WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$TAMARIN_WINE_FONTS/marlett.ttf" ]; then
    echo "wine-env: Wine's own fonts are missing ($TAMARIN_WINE_FONTS/marlett.ttf; package fonts-wine, scripts/setup.sh installs it)" >&2
    return 1
  fi
  wine_prefix_base "$out" "$arch" || return 1
  # One variant at a time for each shell: the one it made before goes.
  if [ "$(cut -d' ' -f1 "${WINEPREFIX:-}/.tamarin-owner" 2>/dev/null)" = "$BASHPID" ]; then
    wine_prefix_remove "$WINEPREFIX"
  fi
  wine_prefix_variant "${3:-}" || return 1
  echo "== Wine prefix: $WINEPREFIX, a variant of $TAMARIN_WINE_BASE (${3:-its own settings}; $LANG)"
}

# A prefix's server is shared by every script that runs programs there at the same time
# (two programs side by side, each from a shell of its own): each script signs in as it
# starts the server, under a lock, in the prefix's folder .tamarin-users (one file per
# script: its process id and start time), and the last one to leave ends the server;
# the others leave it running.
wine_script_stamp() {  # process id: its start time, so that a reused id is not taken for it
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo "${20}"
}

wine_server_start() {
  local users="$WINEPREFIX/.tamarin-users" me=$BASHPID  # a subshell that runs programs signs in as itself
  mkdir -p "$users"
  (
    flock -x 9
    wine_script_stamp "$me" > "$users/$me"
    # The server must not hold the lock open: it outlives this script.
    wine_command "$WINESERVER" -p >/dev/null 2>&1 9>&- || true
  ) 9>"$users/lock"
  # The first program starts Wine's desktop and services; started here, they do not
  # inherit (and hold open) the output pipe of the test runner.
  wine_command "$WINE" cmd /c exit >/dev/null 2>&1 || true
}

# Signs this script out of the current prefix; where no other script that signed in
# still runs, ends the server and every program in it, and waits until it has ended.
wine_server_stop() {
  [ -n "${WINESERVER:-}" ] && [ -d "${WINEPREFIX:-}" ] || return 0
  local users="$WINEPREFIX/.tamarin-users" me=$BASHPID
  mkdir -p "$users" 2>/dev/null || return 0
  (
    flock -x 9
    rm -f "$users/$me"
    for entry in "$users"/[0-9]*; do
      [ -f "$entry" ] || continue
      if [ "$(wine_script_stamp "${entry##*/}")" = "$(cat "$entry")" ]; then
        exit 0
      fi
      rm -f "$entry"
    done
    wine_command "$WINESERVER" -k >/dev/null 2>&1 9>&- || true
    wine_command "$WINESERVER" -w >/dev/null 2>&1 9>&- || true
  ) 9>"$users/lock"
}

# Runs a command on a display of its own in a new variant with the settings given, so
# that tests side by side share no server, desktop, focus or clipboard. Both go when the
# command ends; its exit code is returned.
wine_isolated() {  # settings, command...
  local settings=$1
  shift
  (
    wine_display_start || exit 125
    code=0
    if wine_prefix_variant "$settings"; then
      TAMARIN_ISOLATED=1 "$@" || code=$?
      wine_prefix_remove "$WINEPREFIX"
    else
      code=125
    fi
    kill "$TAMARIN_XVFB_PID" 2>/dev/null || true
    wait "$TAMARIN_XVFB_PID" 2>/dev/null || true
    exit $code
  )
}

# Ends what this shell started: the programs it named in TAMARIN_STARTED (process ids),
# its part of the prefix's server (wine_server_stop), the variant it made (its
# WINEPREFIX, where the variant names this shell as its owner) and the virtual display
# it started. A subshell leaves its parent's to the parent.
wine_env_stop() {
  local pid
  for pid in ${TAMARIN_STARTED:-}; do
    kill "$pid" 2>/dev/null || true
  done
  wine_server_stop
  if [ "$(cut -d' ' -f1 "${WINEPREFIX:-}/.tamarin-owner" 2>/dev/null)" = "$BASHPID" ]; then
    wine_prefix_remove "$WINEPREFIX"
    unset WINEPREFIX
  fi
  if [ -n "${TAMARIN_XVFB_PID:-}" ] && [ "${TAMARIN_XVFB_OWNER:-}" = "$BASHPID" ]; then
    kill "$TAMARIN_XVFB_PID" 2>/dev/null || true
    wait "$TAMARIN_XVFB_PID" 2>/dev/null || true
    TAMARIN_XVFB_PID=
  fi
}
