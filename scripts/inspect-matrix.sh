#!/usr/bin/env bash
# The inspector under each platform setting (scripts/inspect.sh --matrix): 96, 120 and
# 144 pixels per inch with no window manager, a window manager (openbox, the window
# managed) and Wine's own desktop window; each at rest, with --behaviour and with
# --motion 101 --steps N. Every run is in a prefix variant of its own with the
# setting's settings (scripts/wine-prefix.sh), on a display of its own. Writes
# build/artifacts/matrix/index.html (one row per setting, its counts, links to each
# run's report), prints the same table and ends with the number of settings that had
# a difference (0: none had one).
#   scripts/inspect-matrix.sh i686|x86_64 [--steps N]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
arch=$1; shift
steps=100
if [ "${1:-}" = --steps ]; then
  [[ "${2:-}" =~ ^[1-9][0-9]{0,5}$ ]] || { echo "inspect: --steps takes a whole number from 1, not '${2:-}'" >&2; exit 2; }
  steps=$2; shift 2
fi
[ $# -eq 0 ] || { echo "usage: scripts/inspect.sh [--twin] --matrix [--steps N]" >&2; exit 2; }
source "$root/scripts/wine-env.sh"
x86_32_probe --quiet
"$root/scripts/build.sh" --only "$arch" Tamarin1 tamarin-inspect on_desktop >/dev/null || exit 1
command -v openbox >/dev/null || { echo "inspect: openbox is missing (scripts/setup.sh installs it)" >&2; exit 1; }

matrix=$out/artifacts/matrix
rm -rf "$matrix"
mkdir -p "$matrix"
win() { printf 'Z:%s' "${1//\//\\}"; }
inspector=$out/$arch/tamarin-inspect.exe
program=$(win "$out/$arch/Tamarin1.exe")
modes=("at rest" "behaviour" "motion")
mode_args() {  # mode
  case $1 in
    behaviour) echo --behaviour ;;
    motion) echo --motion 101 --steps "$steps" ;;
  esac
}

# Runs the inspector in the current WINEPREFIX and DISPLAY; the report goes to the
# folder of the setting and mode.
inspect_once() {  # setting, mode, command before the inspector...
  local setting=$1 mode=$2; shift 2
  local dir="$matrix/$setting-${mode// /-}"
  # shellcheck disable=SC2046
  wine_run "$arch" "$@" "$inspector" --start "$program" $(mode_args "$mode") --report "$(win "$dir")" \
    >"$dir.txt" 2>"$dir.err"
  echo $? >"$dir.code"
}
# As inspect_once, in a variant of its own with the current settings, on the current display.
in_variant() {  # setting, mode
  (wine_prefix_variant "$TAMARIN_WINE_SETTINGS" || exit 1
   inspect_once "$@"
   wine_prefix_remove "$WINEPREFIX")
}
on_wine_desktop() {  # setting, mode
  inspect_once "$1" "$2" "$out/$arch/tests/win/desktop/on_desktop.exe" "$TAMARIN_WINE_DESKTOP"
}

settings=(dpi96 dpi120 dpi144 window-manager wine-desktop)
declare -A title=([dpi96]="96 pixels per inch, no window manager" [dpi120]="120 pixels per inch"
                  [dpi144]="144 pixels per inch" [window-manager]="a window manager (openbox), managed"
                  [wine-desktop]="Wine's own desktop window (1024x768)")
start=$(date +%s)
run_setting() {  # setting: each mode in turn, in a subshell of its own
  local setting=$1 mode
  case $setting in
    dpi96 | dpi120 | dpi144)
      wine_env_init "$out" "$arch" "ppi=${setting#dpi}" >/dev/null || return 1
      for mode in "${modes[@]}"; do wine_isolated "$TAMARIN_WINE_SETTINGS" inspect_once "$setting" "$mode"; done ;;
    window-manager)
      wine_env_init "$out" "$arch" managed >/dev/null || return 1
      wine_display_start || return 1
      openbox >/dev/null 2>&1 &
      local manager=$!
      for _ in $(seq 100); do wine_window_manager >/dev/null && break; sleep 0.1; done
      for mode in "${modes[@]}"; do in_variant "$setting" "$mode"; done
      kill "$manager" 2>/dev/null ;;
    wine-desktop)
      wine_env_init "$out" "$arch" desktop=1024x768 >/dev/null || return 1
      for mode in "${modes[@]}"; do wine_isolated "$TAMARIN_WINE_SETTINGS" on_wine_desktop "$setting" "$mode"; done ;;
  esac
  wine_env_stop
}
# The base prefix every setting's variants are made from, made before they run side by side.
(wine_env_init "$out" "$arch" >/dev/null && wine_env_stop) || exit 1
pids=()
for setting in "${settings[@]}"; do
  (run_setting "$setting") &
  pids+=($!)
done
wait "${pids[@]}"
seconds=$(( $(date +%s) - start ))

# The table: for each run its exit code and the summary line.
cell() {  # setting, mode: "exit N: summary"
  local base="$matrix/$1-${2// /-}" code summary
  code=$(cat "$base.code" 2>/dev/null || echo "-")
  summary=$(tr -d '\r' <"$base.txt" 2>/dev/null | tail -n 1)
  [ -n "$summary" ] || summary=$(tr -d '\r' <"$base.err" 2>/dev/null | tail -n 1)
  echo "exit $code: $summary"
}
differing=0
html="<!DOCTYPE html>
<html lang=\"en\"><head><meta charset=\"utf-8\"><title>tamarin-inspect: the matrix</title>
<style>body{font:14px sans-serif;margin:1em 2em} td,th{border:1px solid #ccc;padding:3px 6px;text-align:left}
table{border-collapse:collapse} td.clean{background:#e0f4e0} td.differs{background:#fbe0e0}</style></head><body>
<h1>tamarin-inspect: the matrix ($arch)</h1>
<p>$(date -u '+%Y-%m-%d %H:%M UTC'); motion: --motion 101 --steps $steps; $seconds s in all.</p>
<table><tr><th>setting</th><th>at rest</th><th>--behaviour</th><th>--motion</th></tr>"
printf '%-42s %s\n' setting "at rest | --behaviour | --motion"
for setting in "${settings[@]}"; do
  line="" any=0
  html+="<tr><th>${title[$setting]}</th>"
  for mode in "${modes[@]}"; do
    text=$(cell "$setting" "$mode")
    code=$(cat "$matrix/$setting-${mode// /-}.code" 2>/dev/null || echo 255)
    [ "$code" = 0 ] || any=1
    line+="${line:+ | }$text"
    link="$setting-${mode// /-}/index.html"
    text=${text//&/&amp;}; text=${text//</&lt;}
    html+="<td class=\"$([ "$code" = 0 ] && echo clean || echo differs)\"><a href=\"$link\">$text</a></td>"
  done
  html+="</tr>"
  differing=$((differing + any))
  printf '%-42s %s\n' "${title[$setting]}" "$line"
done
html+="</table><p>$differing of ${#settings[@]} settings had a difference.</p></body></html>"
echo "$html" >"$matrix/index.html"
echo "matrix: $matrix/index.html, $seconds s"
echo "$differing of ${#settings[@]} settings had a difference"
exit "$differing"
