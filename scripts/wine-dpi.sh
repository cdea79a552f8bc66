# Sourced after scripts/wine-env.sh: a Wine prefix whose screen has another logical
# resolution (HKCU\Control Panel\Desktop, LogPixels), made from the current one.
# The current prefix (as wine_env_init set it) is left unchanged.

# Copies the current prefix to "$WINEPREFIX-dpiN" once, sets LogPixels there, reads
# it back, and exports WINEPREFIX as the copy. Its own server starts with its first
# program; end it with wine_server_stop.
wine_dpi_prefix() {  # pixels per inch
  local ppi=$1 base=${WINEPREFIX:-}
  case $ppi in
    '' | *[!0-9]*) echo "wine-dpi: pixels per inch must be a number, not '$ppi'" >&2; return 1 ;;
  esac
  if [ -z "$base" ] || [ ! -f "$base/$TAMARIN_PREFIX_MARKER" ]; then
    echo "wine-dpi: no good prefix to copy (call wine_env_init first): '${base}'" >&2
    return 1
  fi
  local prefix="$base-dpi$ppi" marker log
  marker="$base-dpi$ppi/.tamarin-dpi-$ppi"
  log="$base-dpi$ppi.log"
  if [ ! -f "$marker" ]; then
    rm -rf "$prefix"
    # wine_env_init saved the registry before marking the prefix good; a server
    # running there now (wineserver -p) is not waited for.
    mkdir -p "$prefix"
    wine_prefix_copy "$base" "$prefix" || return 1
    rm -f "$prefix"/.tamarin-dpi-*
    if ! WINEPREFIX="$prefix" "$TAMARIN_WINE_X86_64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
           /t REG_DWORD /d "$ppi" /f >"$log" 2>&1 || ! WINEPREFIX="$prefix" wine_server_command -w; then
      echo "wine-dpi: could not set LogPixels in $prefix; see $log" >&2
      return 1
    fi
    local hex
    hex=$(printf '0x%x' "$ppi")
    if ! WINEPREFIX="$prefix" "$TAMARIN_WINE_X86_64" reg query 'HKCU\Control Panel\Desktop' /v LogPixels \
           2>>"$log" | tr -d '\r' | grep -q "LogPixels[[:space:]]*REG_DWORD[[:space:]]*$hex\$"; then
      echo "wine-dpi: $prefix lacks LogPixels = $ppi after reg add; see $log" >&2
      return 1
    fi
    WINEPREFIX="$prefix" wine_server_command -w
    touch "$marker"
  fi
  export WINEPREFIX="$prefix"
}
