# Sourced by scripts/wine-env.sh: the Wine prefixes. One base prefix per architecture,
# build/wineprefix-ARCH, made once under its lock with every setting at its default, in
# which nothing runs; every use runs in a variant of it, a copy made in a moment by
# wine_prefix_variant with the settings that use needs, and removed when the use ends
# (a variant whose script was killed goes with the next variant made). The settings,
# as one word separated by commas ("managed,ppi=120"):
#   managed      the window manager's windows (Wine's default); the base has
#                Managed = "N": Wine draws the frames itself and a close takes milliseconds
#   ppi=N        N pixels per inch (HKCU\Control Panel\Desktop, LogPixels); the base 96
#   desktop=WxH  Wine's own desktop window of that size, "Tamarin1-WxH" (the name is
#                exported as TAMARIN_WINE_DESKTOP, for on_desktop.exe)
#   face=NAME    the face the platform draws its own text with (menus, captions,
#                messages) pinned to NAME; the base pins "Ume Hy Gothic"
# Every prefix finds the fonts Wine itself ships through its font path, maps the form's
# font onto a face of the same metrics and pins the platform's text face, so that no face
# of the host's takes their place: the host's fonts change no picture and no fact.

# What a good base holds; a base made for an older one is made anew.
TAMARIN_PREFIX_MARKER=.tamarin-prefix-v7
# Where Debian's fonts-wine puts the fonts Wine itself ships (Marlett draws the caption
# buttons of the frames Wine draws); Wine finds them only through a prefix's font path.
TAMARIN_WINE_FONTS=/usr/share/wine/fonts

# The registry values of settings, one a line: KEY|NAME|DATA (a string), KEY|NAME|dword:N
# or KEY|NAME|hex(7):BYTES (not read back). Fails on a setting it does not know.
wine_prefix_entries() {  # settings
  local setting fonts="Z:${TAMARIN_WINE_FONTS//\//\\}" substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  local -a list
  IFS=',' read -ra list <<<"$1"
  for setting in "${list[@]}"; do
    case $setting in
      base)
        # Wine's own fonts through the font path, a DOS path (Z: is the root); the form's
        # font mapped onto a face of the same metrics; Japanese text in Tahoma drawn from it.
        echo 'HKCU\Software\Wine\X11 Driver|Decorated|Y'
        echo "HKCU\\Software\\Wine\\Fonts|Path|$fonts"
        echo "$substitutes|ＭＳ Ｐゴシック|Ume P Gothic"
        echo "$substitutes|MS PGothic|Ume P Gothic"
        echo "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink|Tahoma|hex(7):$(
          printf '%s' 'ume-pgo4.ttf,Ume P Gothic' | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 |
            tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/ /,/g; s/$/,00,00,00,00/')" ;;
      managed | managed=Y) echo 'HKCU\Software\Wine\X11 Driver|Managed|Y' ;;
      managed=N) echo 'HKCU\Software\Wine\X11 Driver|Managed|N' ;;
      ppi=*)
        [[ "${setting#ppi=}" =~ ^[1-9][0-9]{1,2}$ ]] || { echo "wine-env: pixels per inch must be a number, not '${setting#ppi=}'" >&2; return 1; }
        echo "HKCU\\Control Panel\\Desktop|LogPixels|dword:${setting#ppi=}" ;;
      desktop=*)
        [[ "${setting#desktop=}" =~ ^[1-9][0-9]{2,4}x[1-9][0-9]{2,4}$ ]] ||
          { echo "wine-env: Wine's desktop takes its size as WIDTHxHEIGHT, e.g. 1024x768, not '${setting#desktop=}'" >&2; return 1; }
        echo "HKCU\\Software\\Wine\\Explorer\\Desktops|Tamarin1-${setting#desktop=}|${setting#desktop=}" ;;
      face=?*)
        # The names the platform's text asks for: "MS Shell Dlg", which Wine maps onto
        # "MS UI Gothic" in this locale; neither is installed anywhere.
        fc-list ":family=${setting#face=}" family | grep -q . ||
          { echo "wine-env: the face '${setting#face=}' is not installed (fc-list knows no such family; scripts/setup.sh installs the project's faces)" >&2; return 1; }
        echo "$substitutes|MS Shell Dlg|${setting#face=}"
        echo "$substitutes|MS UI Gothic|${setting#face=}" ;;
      '') ;;
      *) echo "wine-env: no prefix setting '$setting' (managed, ppi=N, desktop=WxH, face=NAME)" >&2; return 1 ;;
    esac
  done
}

# Writes the settings into a prefix (regedit, one file) and reads each value back from a
# server started anew, so that what is checked is what the prefix keeps on disk.
wine_prefix_settings() {  # prefix, settings
  local prefix=$1 entries key name data last= reg="$1/.tamarin-settings.reg" log="$1/.tamarin-settings.log"
  entries=$(wine_prefix_entries "$2") || return 1
  [ -n "$entries" ] || return 0
  while IFS='|' read -r key name data; do
    [ "$key" = "$last" ] || printf '\r\n[%s]\r\n' "$(sed 's/^HKCU/HKEY_CURRENT_USER/; s/^HKLM/HKEY_LOCAL_MACHINE/' <<<"$key")"
    last=$key
    case $data in
      dword:*) printf '"%s"=dword:%08x\r\n' "$name" "${data#dword:}" ;;
      hex\(7\):*) printf '"%s"=%s\r\n' "$name" "$data" ;;
      *) data=${data//\\/\\\\}; printf '"%s"="%s"\r\n' "$name" "${data//\"/\\\"}" ;;
    esac
  done <<<"$entries" | { printf 'Windows Registry Editor Version 5.00\r\n'; cat; } |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
  # regedit ends with 0 on a file it could not read: each value is read back. The
  # server is ended (-k), which writes the registry out, rather than waited for.
  if ! WINEPREFIX=$prefix wine_command "$TAMARIN_WINE_X86_64" regedit /S "$reg" >"$log" 2>&1; then
    echo "wine-env: regedit could not write the settings '$2' into $prefix; its output is in $log" >&2
    tail -n 20 "$log" >&2
    return 1
  fi
  WINEPREFIX=$prefix wine_server_command -k >/dev/null 2>&1
  WINEPREFIX=$prefix wine_server_command -w >/dev/null 2>&1
  local got expected code=0
  while IFS='|' read -r key name data; do
    case $data in
      hex\(7\):*) continue ;;
      dword:*) expected=$(printf 'REG_DWORD 0x%x' "${data#dword:}") ;;
      *) expected="REG_SZ $data" ;;
    esac
    # reg writes in the console's code page, 932 in this locale.
    got=$(WINEPREFIX=$prefix wine_command "$TAMARIN_WINE_X86_64" reg query "$key" /v "$name" 2>>"$log" |
          iconv -c -f CP932 -t UTF-8 | tr -d '\r' |
          sed -n "s/^[[:space:]]*$name[[:space:]]\{1,\}\(REG_[A-Z_]*\)[[:space:]]\{1,\}/\1 /p")
    if [ "$got" != "$expected" ]; then
      echo "wine-env: $prefix lacks $key\\$name = $expected after regedit (it reads '${got}'); see $log" >&2
      code=1
      break
    fi
  done <<<"$entries"
  WINEPREFIX=$prefix wine_server_command -k >/dev/null 2>&1
  WINEPREFIX=$prefix wine_server_command -w >/dev/null 2>&1
  # A variant that failed is removed with its log: its end is shown here.
  [ $code -eq 0 ] || tail -n 20 "$log" >&2
  return $code
}

# The base prefix of an architecture, exported as TAMARIN_WINE_BASE; made anew where it
# is missing, incomplete or made for another marker. Two scripts started at once on a
# tree without it: one makes it, the other waits for it (both making it at once removed
# each other's files). The commands the making runs do not hold the lock: a server they
# start outlives it.
wine_prefix_base() {  # build folder, i686 | x86_64
  local out=$1 arch=$2 base="$1/wineprefix-$2" defaults="base,managed=N,ppi=96,face=Ume Hy Gothic"
  local want="$TAMARIN_PREFIX_MARKER $defaults"
  export TAMARIN_WINE_BASE=$base
  if [ "$(cat "$base/.tamarin-base" 2>/dev/null)" = "$want" ] &&
     { [ "$arch" = x86_64 ] || [ -f "$base/drive_c/windows/syswow64/kernel32.dll" ]; }; then
    return 0
  fi
  (
    flock -x 9
    if [ "$(cat "$base/.tamarin-base" 2>/dev/null)" = "$want" ] &&
       { [ "$arch" = x86_64 ] || [ -f "$base/drive_c/windows/syswow64/kernel32.dll" ]; }; then
      exit 0
    fi
    echo "== Wine prefix: creating $base ($LANG)"
    # The earlier layout's prefixes, one per use and resolution, go with it.
    rm -rf "$base" "$base".variant-* "$out"/wineprefix{,.lock,.log} "$out"/wineprefix-{run,desktop,wm}-* "$out"/wineprefix*-dpi* \
      "$out"/wineprefix*.{test,matrix}-* "$out"/wineprefix*.{reg,users} 9>&-
    local log="$base.log"
    # Made where 32-bit programs run, so that wineboot fills both halves of the prefix
    # (the twin's too: a PE32 may be started there, as the replay script does).
    export WINEPREFIX=$base
    x86_32_server_outside 9>&-
    if ! x86_32_enter "$TAMARIN_WINE_X86_64" wineboot -i >"$log" 2>&1 9>&- || ! "$WINESERVER" -w; then
      echo "wine-env: wineboot could not create $base; its output is in $log" >&2
      tail -n 20 "$log" >&2
      exit 1
    fi
    # The 32-bit programs run in the prefix's 32-bit system folder, which wineboot fills
    # only when 32-bit Wine is installed and it runs where 32-bit programs run.
    if [ "$arch" = i686 ] && [ ! -f "$base/drive_c/windows/syswow64/kernel32.dll" ]; then
      echo "wine-env: $base has an empty 32-bit system folder (syswow64): wineboot could not run 32-bit Wine; is wine32:i386 installed? its output is in $log" >&2
      exit 1
    fi
    wine_prefix_settings "$base" "$defaults" 9>&- || exit 1
    echo "$want" >"$base/.tamarin-base"
  ) 9>"$base.lock"
}

# A new variant of the base with the settings given (above), exported as WINEPREFIX with
# TAMARIN_WINE_SETTINGS, TAMARIN_WINE_MANAGED (Y where a window manager manages its
# windows) and TAMARIN_WINE_DESKTOP. It belongs to the calling shell, which removes it
# (wine_prefix_remove, wine_env_stop). Copied under the base's lock, shared: never while
# the base is made. Some 30 MB of the base's 1.3 GB: the system folders, which nothing
# writes after wineboot, are hard links; everything else (the registry, which a server
# rewrites in place, the user folders) is copied.
wine_prefix_variant() {  # settings
  local base=${TAMARIN_WINE_BASE:-} variant entry owner stamp
  if [ ! -f "$base/.tamarin-base" ]; then
    echo "wine-env: no base prefix to make a variant of (wine_env_init makes it): '$base'" >&2
    return 1
  fi
  wine_prefix_entries "$1" >/dev/null || return 1
  # Variants whose script ended without removing them (a test killed at its time limit).
  for entry in "$base".variant-??????; do
    [ -f "$entry/.tamarin-owner" ] || continue
    read -r owner stamp <"$entry/.tamarin-owner"
    [ -n "$owner" ] && [ "$(wine_script_stamp "$owner")" = "$stamp" ] && continue
    mv "$entry" "$entry.ended" 2>/dev/null && wine_prefix_remove "$entry.ended"
  done
  variant=$(mktemp -d "$base.variant-XXXXXX") || return 1
  owner=$BASHPID  # read here: inside the substitution below it names the substitution
  echo "$owner $(wine_script_stamp "$owner")" >"$variant/.tamarin-owner"
  if ! (
    flock -s 9
    (cd "$base" && tar --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 \
       --exclude=./drive_c/windows/winsxs -cf - .) | (cd "$variant" && tar -xf -) &&
      for entry in system32 syswow64 winsxs; do
        [ ! -d "$base/drive_c/windows/$entry" ] || cp -al "$base/drive_c/windows/$entry" "$variant/drive_c/windows/$entry" || exit 1
      done
  ) 9>"$base.lock"; then
    echo "wine-env: could not copy $base to $variant" >&2
    rm -rf "$variant"
    return 1
  fi
  if ! wine_prefix_settings "$variant" "$1"; then
    wine_prefix_remove "$variant"
    return 1
  fi
  TAMARIN_WINE_MANAGED=N TAMARIN_WINE_DESKTOP=
  case ",$1," in *,managed,* | *,managed=Y,*) TAMARIN_WINE_MANAGED=Y ;; esac
  [[ ",$1," =~ ,desktop=([^,]*), ]] && TAMARIN_WINE_DESKTOP="Tamarin1-${BASH_REMATCH[1]}"
  export WINEPREFIX=$variant TAMARIN_WINE_SETTINGS=$1 TAMARIN_WINE_MANAGED TAMARIN_WINE_DESKTOP
}

# Ends a variant's server and every program in it, and removes it.
wine_prefix_remove() {  # prefix
  WINEPREFIX=$1 wine_server_command -k >/dev/null 2>&1 || true
  WINEPREFIX=$1 wine_server_command -w >/dev/null 2>&1 || true
  rm -rf "$1"
}
