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

# How this machine executes 32-bit x86 code, as TAMARIN_X86_32:
#   native    the kernel runs it;
#   emulated  QEMU's user-mode emulator runs it, registered with binfmt_misc in a private
#             user and mount namespace (x86_32_enter), so that every 32-bit program a
#             32-bit program starts runs through it too; nothing outside changes;
#   no        neither: TAMARIN_X86_32_WHY names the step that failed.
# TAMARIN_X86_32_EMULATE=1 takes the emulated way on a machine that runs 32-bit code
# natively, to try that way where it is not needed. The answer is exported, so the
# scripts this one starts take it as it is; the script that probes says it in one line.
# With --quiet it only sets the answer.
TAMARIN_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# An i386 ELF executable (e_ident class 32-bit, little-endian; e_type EXEC or DYN;
# e_machine 3), as binfmt_misc matches it: magic and mask, escaped for its register file.
TAMARIN_I386_ELF_MAGIC='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
TAMARIN_I386_ELF_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# The host address of every emulated program's address 0 (the kernel keeps the first
# page unmapped, so it cannot be 0).
TAMARIN_QEMU_GUEST_BASE=0x10000

# A 32-bit program that ends with 0 where it runs as one, built into the folder given.
x86_32_probe_program() {  # folder
  printf 'int main(void) { return sizeof(void *) == 4 ? 0 : 3; }\n' > "$1/probe.c"
  cc -m32 "$1/probe.c" -o "$1/probe" 2>"$1/log"
}

# The user-mode emulator: TAMARIN_QEMU_I386, else the one on the PATH; empty if none.
x86_32_emulator() {
  echo "${TAMARIN_QEMU_I386:-$(command -v qemu-i386-static || command -v qemu-i386 || true)}"
}

x86_32_probe() {
  [ -n "${TAMARIN_X86_32:-}" ] && return 0
  local dir code=0
  dir=$(mktemp -d)
  TAMARIN_X86_32=no
  if ! x86_32_probe_program "$dir"; then
    TAMARIN_X86_32_WHY="no 32-bit compiler: cc -m32 failed, package g++-multilib"
  else
    if [ "${TAMARIN_X86_32_EMULATE:-}" = 1 ]; then
      code=emulate
    else
      "$dir/probe" 2>/dev/null || code=$?
    fi
    case $code in
      0) TAMARIN_X86_32=native TAMARIN_X86_32_WHY= ;;
      126|emulate) x86_32_emulation_probe "$dir/probe" ;;
      *) TAMARIN_X86_32_WHY="a 32-bit program ended with $code" ;;
    esac
  fi
  rm -rf "$dir"
  export TAMARIN_X86_32 TAMARIN_X86_32_WHY
  [ "${1:-}" = --quiet ] || x86_32_say
}

# Whether the kernel itself runs 32-bit x86 code, without the emulator: the set-up asks
# before it knows which packages the answer needs.
x86_32_native() {
  [ "${TAMARIN_X86_32_EMULATE:-}" = 1 ] && return 1
  [ "${TAMARIN_X86_32:-}" = native ] && return 0
  local dir result=1
  dir=$(mktemp -d)
  x86_32_probe_program "$dir" && "$dir/probe" 2>/dev/null && result=0
  rm -rf "$dir"
  return $result
}

# The emulated way, step by step; the first step that fails is named in the answer.
# TAMARIN_QEMU_I386 names the emulator; by default it is found on the PATH.
x86_32_emulation_probe() {  # a 32-bit probe program
  local qemu out code=0 native_why="kernel without IA32 emulation"
  [ "${TAMARIN_X86_32_EMULATE:-}" != 1 ] || native_why="emulation asked for (TAMARIN_X86_32_EMULATE=1)"
  TAMARIN_X86_32=no
  qemu=$(x86_32_emulator)
  if [ -z "$qemu" ]; then
    TAMARIN_X86_32_WHY="$native_why, and no qemu-i386-static (package qemu-user-static; scripts/setup.sh installs it)"
    return 0
  fi
  if [ ! -x "$qemu" ]; then
    TAMARIN_X86_32_WHY="$native_why, and the emulator $qemu is missing or not executable"
    return 0
  fi
  if ! out=$(unshare --user --map-root-user --mount true 2>&1); then
    TAMARIN_X86_32_WHY="$native_why, and no private user and mount namespace: unshare --user --map-root-user --mount failed: ${out:-no message}"
    return 0
  fi
  # Inside the namespace a program is user 0 and looks for Wine's server of user 0,
  # which is this user's own only when this user is root.
  if [ "$(id -u)" != 0 ]; then
    TAMARIN_X86_32_WHY="$native_why, and the emulated way needs root: inside its namespace Wine looks for the server of user 0, not of user $(id -u)"
    return 0
  fi
  out=$(TAMARIN_QEMU_I386=$qemu unshare --user --map-root-user --mount -- \
          "$TAMARIN_SCRIPTS/x86-32-namespace.sh" "$1" 2>&1) || code=$?
  case $code in
    0) TAMARIN_X86_32=emulated TAMARIN_X86_32_WHY= TAMARIN_QEMU_I386=$qemu
       export TAMARIN_QEMU_I386 ;;
    125) TAMARIN_X86_32_WHY="$native_why, and the emulator cannot be set up: ${out#x86-32-namespace: }" ;;
    *) TAMARIN_X86_32_WHY="$native_why, and the 32-bit probe ended with $code through $qemu${out:+: $out}" ;;
  esac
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

x86_32_say() {
  case $TAMARIN_X86_32 in
    native) echo "== 32-bit x86: runs natively" ;;
    emulated) echo "== 32-bit x86: through user-mode emulation (qemu-i386)" ;;
    *) echo "== 32-bit x86: cannot run here ($TAMARIN_X86_32_WHY)" ;;
  esac
}

# Runs a command where 32-bit x86 programs run: as it is where the kernel runs them or
# inside the namespace already; else in a new private namespace with the emulator
# registered and its mend library preloaded. Returns the command's own exit code.
x86_32_enter() {  # command...
  if [ "${TAMARIN_X86_32:-}" != emulated ] || [ -n "${TAMARIN_X86_32_NAMESPACE:-}" ]; then
    "$@"
    return
  fi
  if [ -z "${TAMARIN_X86_32_MENDS:-}" ] || [ ! -f "$TAMARIN_X86_32_MENDS/lib/i386-linux-gnu/libtamarin-qemu-mends.so" ]; then
    echo "wine-env: the emulator's mend library is not built (wine_env_init builds it into the build folder)" >&2
    return 125
  fi
  TAMARIN_QEMU_I386=$(x86_32_emulator) unshare --user --map-root-user --mount -- "$TAMARIN_SCRIPTS/x86-32-namespace.sh" "$@"
}

# Builds the library that mends the emulator's faults, from tools/emulation, into the
# build folder: the 32-bit one for the emulated programs and the 64-bit one for Wine's
# server (and, doing nothing, for every other 64-bit process in the namespace), each
# found through ld.so's $LIB.
x86_32_mends_build() {  # build folder
  local dir=$1/emulation source=$TAMARIN_SCRIPTS/../tools/emulation/qemu_i386_mends.c lib
  for lib in "i386-linux-gnu -m32" "x86_64-linux-gnu -m64"; do
    set -- $lib
    if [ ! -f "$dir/lib/$1/libtamarin-qemu-mends.so" ] || [ "$source" -nt "$dir/lib/$1/libtamarin-qemu-mends.so" ]; then
      mkdir -p "$dir/lib/$1"
      gcc "$2" -O2 -Wall -Wextra -Werror -shared -fPIC -o "$dir/lib/$1/libtamarin-qemu-mends.so" "$source" ||
        { echo "wine-env: gcc $2 could not build the emulator's mend library from $source" >&2; return 1; }
    fi
  done
  TAMARIN_X86_32_MENDS=$(cd "$dir" && pwd)
  export TAMARIN_X86_32_MENDS
}

# The architectures whose Windows programs run here: the release first, where it can.
wine_architectures() {
  x86_32_probe --quiet
  if [ "$TAMARIN_X86_32" = no ]; then echo x86_64; else echo i686 x86_64; fi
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

# Where programs are about to run through the emulator, a server of the prefix runs
# outside first (a running one is kept; this one then ends at once). A program that
# found none would start its own, inside its namespace.
x86_32_server_outside() {
  [ "${TAMARIN_X86_32:-}" = emulated ] && [ -z "${TAMARIN_X86_32_NAMESPACE:-}" ] || return 0
  [ -n "${WINEPREFIX:-}" ] && [ -n "${WINESERVER:-}" ] || return 0
  mkdir -p "$WINEPREFIX"
  wine_server_command -p10 >/dev/null 2>&1 || true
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

# What a good prefix holds; a prefix made for an older one is made anew.
TAMARIN_PREFIX_MARKER=.tamarin-prefix-v6
# Where Debian's fonts-wine puts the fonts Wine itself ships (Marlett draws the caption
# buttons of the frames Wine draws); Wine finds them only through a prefix's font path.
TAMARIN_WINE_FONTS=/usr/share/wine/fonts

# The prefix of one use: each has a server of its own, so that one use never changes,
# stacks with or ends the programs of another.
#   tests    the tests, on a virtual display without a window manager: build/wineprefix
#            (the twin), build/wineprefix-i686 (the release); Managed = "N": Wine draws
#            the frames itself and a close takes milliseconds;
#   run      run.sh and inspect.sh on a display without a window manager (a virtual one
#            of their own): build/wineprefix-run-ARCH, as the tests' but apart from them;
#   desktop  run.sh and inspect.sh on a desktop with a window manager:
#            build/wineprefix-desktop-ARCH, Wine's default managed windows;
#   wm       the tests under a window manager: build/wineprefix-wm-ARCH, managed.
wine_prefix_of() {  # build folder, i686 | x86_64, use
  case $3 in
    tests) [ "$2" = x86_64 ] && echo "$1/wineprefix" || echo "$1/wineprefix-$2" ;;
    run|desktop|wm) echo "$1/wineprefix-$3-$2" ;;
    *) echo "wine-env: no prefix for the use '$3' (tests, run, desktop, wm)" >&2; return 1 ;;
  esac
}

# The environment for one architecture's programs in the prefix of one use (above):
# its loader as $WINE, $WINEPREFIX, and TAMARIN_WINE_MANAGED (Y where a window manager
# manages the windows). The prefix is marked good only when it was created and
# configured without a failure.
wine_env_init() {  # build folder [i686 | x86_64, default x86_64] [use, default tests]
  local out arch=${2:-x86_64} use=${3:-tests} managed=N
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
  WINEPREFIX=$(wine_prefix_of "$out" "$arch" "$use") || return 1
  case $use in desktop|wm) managed=Y ;; esac
  export WINEPREFIX WINESERVER=$TAMARIN_WINESERVER WINEARCH=win64 TAMARIN_WINE_MANAGED=$managed
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$TAMARIN_WINE_FONTS/marlett.ttf" ]; then
    echo "wine-env: Wine's own fonts are missing ($TAMARIN_WINE_FONTS/marlett.ttf; package fonts-wine, scripts/setup.sh installs it)" >&2
    return 1
  fi
  if wine_prefix_ready "$arch"; then
    echo "== Wine prefix: $WINEPREFIX ($LANG)"
    return 0
  fi
  # Two scripts started at once on a tree without the prefix: one creates it, the other
  # waits for it (both creating it at once removed each other's files). The commands
  # the creation runs do not hold the lock: a server they start outlives it.
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock -x 9
    if wine_prefix_ready "$arch"; then
      echo "== Wine prefix: $WINEPREFIX ($LANG), made meanwhile by another script"
      exit 0
    fi
    wine_prefix_create "$arch" "$managed" 9>&-
  ) 9>"$WINEPREFIX.lock"
}

# Whether the current prefix was made whole for the architecture given.
wine_prefix_ready() {  # i686 | x86_64
  [ -f "$WINEPREFIX/$TAMARIN_PREFIX_MARKER" ] &&
    { [ "$1" = x86_64 ] || [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; }
}

# Makes the current prefix anew and marks it good when every step went well.
wine_prefix_create() {  # i686 | x86_64, Managed (Y | N)
  local arch=$1 managed=$2 marker="$WINEPREFIX/$TAMARIN_PREFIX_MARKER"
  echo "== Wine prefix: creating $WINEPREFIX ($LANG)"
  rm -rf "$WINEPREFIX"
  local log="$WINEPREFIX.log"
  # Made where 32-bit programs run, so that wineboot fills both halves of the prefix
  # (the twin's too: a PE32 may be started there, as the replay script does).
  x86_32_server_outside
  if ! x86_32_enter "$TAMARIN_WINE_X86_64" wineboot -i >"$log" 2>&1 || ! "$WINESERVER" -w; then
    echo "wine-env: wineboot could not create $WINEPREFIX; its output is in $log" >&2
    tail -n 20 "$log" >&2
    return 1
  fi
  # The 32-bit programs run in the prefix's 32-bit system folder, which wineboot fills
  # only when 32-bit Wine is installed and it runs where 32-bit programs run.
  if [ "$arch" = i686 ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "wine-env: $WINEPREFIX has an empty 32-bit system folder (syswow64): wineboot could not run 32-bit Wine; is wine32:i386 installed? its output is in $log" >&2
    return 1
  fi
  # Managed as the use asks (above); Wine's own fonts found through the prefix's font
  # path, a DOS path (Z: is the root); the window font mapped onto a face of the same
  # metrics; the face the platform draws its own text with (menus, captions, messages:
  # "MS Shell Dlg", in this locale "MS UI Gothic", neither installed) pinned to a face
  # the set-up installs, so that no face of the host's takes their place.
  local reg="$WINEPREFIX.reg" fonts="Z:${TAMARIN_WINE_FONTS//\//\\}"
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' "\"Managed\"=\"$managed\"" '"Decorated"="Y"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts]' "\"Path\"=\"${fonts//\\/\\\\}\"" '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
    '"ＭＳ Ｐゴシック"="Ume P Gothic"' '"MS PGothic"="Ume P Gothic"' \
    '"MS Shell Dlg"="Ume Hy Gothic"' '"MS UI Gothic"="Ume Hy Gothic"' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]' \
    "\"Tahoma\"=hex(7):$(wine_multi_sz 'ume-pgo4.ttf,Ume P Gothic')" '' |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
  if ! wine_command "$TAMARIN_WINE_X86_64" regedit /S "$reg" >>"$log" 2>&1 || ! wine_command "$WINESERVER" -w; then
    echo "wine-env: regedit could not configure $WINEPREFIX; its output is in $log" >&2
    return 1
  fi
  # regedit ends with 0 on a file it could not read; ask for one value of each key.
  local entry key value expected got
  for entry in "HKCU\\Software\\Wine\\X11 Driver|Managed|$managed" "HKCU\\Software\\Wine\\Fonts|Path|$fonts" \
               'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes|MS PGothic|Ume P Gothic' \
               'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes|MS Shell Dlg|Ume Hy Gothic'; do
    IFS='|' read -r key value expected <<<"$entry"
    got=$(wine_command "$TAMARIN_WINE_X86_64" reg query "$key" /v "$value" 2>>"$log" | tr -d '\r' |
          sed -n "s/^[[:space:]]*$value[[:space:]]\{1,\}REG_SZ[[:space:]]\{1,\}//p")
    if [ "$got" != "$expected" ]; then
      echo "wine-env: $WINEPREFIX lacks $key\\$value = \"$expected\" after regedit; see $log" >&2
      return 1
    fi
  done
  wine_command "$WINESERVER" -w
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

# A prefix's server is shared by every script that runs programs there at the same time
# (two run.sh side by side): each script signs in as it starts the server, under a lock,
# in the folder "$WINEPREFIX.users" (one file per script: its process id and start
# time), and the last one to leave ends the server; the others leave it running.
wine_script_stamp() {  # process id: its start time, so that a reused id is not taken for it
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo "${20}"
}

wine_server_start() {
  local users="$WINEPREFIX.users" me=$BASHPID  # a subshell that runs programs signs in as itself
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
  [ -n "${WINESERVER:-}" ] && [ -n "${WINEPREFIX:-}" ] || return 0
  local users="$WINEPREFIX.users" me=$BASHPID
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

# Runs a command with a private display and a private copy of the current prefix, so
# that tests side by side share no server, desktop, focus or clipboard. Both go when
# the command ends; its exit code is returned.
wine_isolated() {  # command...
  local origin=${WINEPREFIX:-} copy code=0 saved_display=${DISPLAY:-} saved_xvfb=${TAMARIN_XVFB_PID:-}
  if [ -z "$origin" ] || [ ! -d "$origin/drive_c" ]; then
    echo "wine-env: no prefix to copy for an isolated run (WINEPREFIX='$origin')" >&2
    return 125
  fi
  copy=$(mktemp -d "$origin.test-XXXXXX") || return 125
  if ! wine_prefix_copy "$origin" "$copy"; then
    rm -rf "$copy"
    return 125
  fi
  if ! wine_display_start; then
    rm -rf "$copy"
    return 125
  fi
  WINEPREFIX=$copy TAMARIN_ISOLATED=1 "$@" || code=$?
  WINEPREFIX=$copy wine_server_command -k >/dev/null 2>&1 || true
  WINEPREFIX=$copy wine_server_command -w >/dev/null 2>&1 || true
  kill "$TAMARIN_XVFB_PID" 2>/dev/null || true
  wait "$TAMARIN_XVFB_PID" 2>/dev/null || true
  TAMARIN_XVFB_PID=$saved_xvfb
  DISPLAY=$saved_display
  rm -rf "$copy"
  return $code
}

# A copy of a prefix made in a moment, some 30 MB of its 1.3 GB: the system folders,
# which nothing writes after wineboot, are hard links; everything else (the registry,
# which the server rewrites in place, the user folders, the fonts) is copied.
wine_prefix_copy() {  # from, to
  local from=$1 to=$2 entry linked='drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs'
  # Everything but the linked folders, by value (symbolic links such as dosdevices kept).
  (cd "$from" && tar --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 \
     --exclude=./drive_c/windows/winsxs -cf - .) | (cd "$to" && tar -xf -) ||
    { echo "wine-env: could not copy $from to $to" >&2; return 1; }
  for entry in $linked; do
    [ -d "$from/$entry" ] || continue
    cp -al "$from/$entry" "$to/$entry" ||
      { echo "wine-env: could not link $from/$entry into $to" >&2; return 1; }
  done
}

# Ends what this script started: the programs it named in TAMARIN_STARTED (process ids),
# its part of the prefix's server (wine_server_stop) and its virtual display.
wine_env_stop() {
  local pid
  for pid in ${TAMARIN_STARTED:-}; do
    kill "$pid" 2>/dev/null || true
  done
  wine_server_stop
  if [ -n "${TAMARIN_XVFB_PID:-}" ]; then
    kill "$TAMARIN_XVFB_PID" 2>/dev/null || true
    wait "$TAMARIN_XVFB_PID" 2>/dev/null || true
    TAMARIN_XVFB_PID=
  fi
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
# (prefix use "desktop") or with Wine drawing the frames where none runs there ("run"),
# or a virtual display of its own ("run"). Says which in one line after the label;
# sets TAMARIN_DISPLAY_USE for wine_env_init.
wine_display_choose() {  # label
  local manager
  TAMARIN_DISPLAY_USE=run
  if [ -n "${DISPLAY:-}" ]; then
    if manager=$(wine_window_manager); then
      TAMARIN_DISPLAY_USE=desktop
      echo "== $1 on $DISPLAY, managed by its window manager ($manager)"
    else
      echo "== $1 on $DISPLAY, no window manager there (none sets _NET_SUPPORTING_WM_CHECK): Wine draws the frame"
    fi
  else
    echo "== $1 on a virtual display"
    wine_display_start
  fi
}
