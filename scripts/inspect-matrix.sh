#!/usr/bin/env bash
# The inspector under each platform setting (scripts/inspect.sh --matrix): 96, 120 and
# 144 pixels per inch with no window manager, a window manager (openbox, the window
# managed) and Wine's own desktop window; each at rest, with --behaviour and with
# --motion 101 --steps N. Every run is in a prefix variant of its own with the
# setting's settings (scripts/wine-prefix.sh), on a display of its own. Each setting is
# verified before its verdict: the window manager announced itself before the runs,
# and the runs read the pixels per inch set, a managed window under the manager and
# none elsewhere, Wine's desktop as their screen (scripts/matrix_page.py); a setting
# that could not be made is a row "could not be set up: ...". Writes
# build/artifacts/matrix-ARCH/index.html from the runs' report.json files (one row per
# setting, links to each run's report), prints the same table and ends with the number
# of settings that had a difference or could not be set up (0: none).
#   scripts/inspect-matrix.sh i686|x86_64 [--steps N] [--only SETTING] [--manager COMMAND] [--built]
# --only runs one setting (dpi96 dpi120 dpi144 window-manager wine-desktop); --manager
# starts another window manager than openbox; --built takes the tree as it is built.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
arch=$1; shift
steps=100 only= manager_command=openbox built=
usage="usage: scripts/inspect.sh [--twin] --matrix [--steps N] [--only SETTING] [--manager COMMAND] [--built]"
while [ $# -gt 0 ]; do
  case $1 in
    --steps)
      [[ "${2:-}" =~ ^[1-9][0-9]{0,5}$ ]] || { echo "inspect: --steps takes a whole number from 1, not '${2:-}'" >&2; exit 2; }
      steps=$2; shift 2 ;;
    --only) only=${2:-}; shift 2 || { echo "$usage" >&2; exit 2; } ;;
    --manager) manager_command=${2:-}; shift 2 || { echo "$usage" >&2; exit 2; } ;;
    --built) built=1; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
source "$root/scripts/wine-env.sh"
x86_32_probe --quiet
[ -n "$built" ] || "$root/scripts/build.sh" --only "$arch" Tamarin1 tamarin-inspect on_desktop >/dev/null || exit 1

matrix=$out/artifacts/matrix-$arch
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
if [ -n "$only" ]; then
  [[ " ${settings[*]} " == *" $only "* ]] || { echo "inspect: no setting '$only' (${settings[*]})" >&2; exit 2; }
  settings=("$only")
fi
manager_name=${manager_command%% *}
# Each setting as the page verifies it: its title, the pixels per inch set, whether the
# window is managed, the screen size set ("-": the display's).
declare -A plan=([dpi96]="96 pixels per inch, no window manager|96|unmanaged|-"
                 [dpi120]="120 pixels per inch|120|unmanaged|-" [dpi144]="144 pixels per inch|144|unmanaged|-"
                 [window-manager]="a window manager ($manager_name), managed|96|managed|-"
                 [wine-desktop]="Wine's own desktop window (1024x768)|96|unmanaged|1024x768")
for setting in "${settings[@]}"; do
  printf '%s\t%s\n' "$setting" "${plan[$setting]//|/$'\t'}"
done >"$matrix/plan.tsv"
# A setting that could not be made: its reason, for its row; no run of it.
cannot_set_up() {  # setting, reason
  echo "$2" >"$matrix/$1.setup"
}
start=$(date +%s)
run_setting() {  # setting: each mode in turn, in a subshell of its own
  local setting=$1 mode
  case $setting in
    dpi96 | dpi120 | dpi144)
      wine_env_init "$out" "$arch" "ppi=${setting#dpi}" >/dev/null 2>"$matrix/$setting.log" ||
        { cannot_set_up "$setting" "the prefix variant (ppi=${setting#dpi}): $(tail -n 1 "$matrix/$setting.log")"; return 1; }
      for mode in "${modes[@]}"; do wine_isolated "$TAMARIN_WINE_SETTINGS" inspect_once "$setting" "$mode"; done ;;
    window-manager)
      wine_env_init "$out" "$arch" managed >/dev/null 2>"$matrix/$setting.log" ||
        { cannot_set_up "$setting" "the prefix variant (managed): $(tail -n 1 "$matrix/$setting.log")"; return 1; }
      wine_display_start || { cannot_set_up "$setting" "no virtual display (Xvfb ended without giving one)"; return 1; }
      command -v "$manager_name" >/dev/null ||
        { cannot_set_up "$setting" "the window manager $manager_name is missing (scripts/setup.sh installs openbox)"
          wine_env_stop; return 1; }
      $manager_command >/dev/null 2>&1 &
      local manager=$! announced=
      # It runs and announces itself (_NET_SUPPORTING_WM_CHECK) within 10 s, or the
      # setting is not made: runs without it would be labelled managed and be none.
      for _ in $(seq 100); do
        announced=$(wine_window_manager) && break
        kill -0 "$manager" 2>/dev/null || break
        sleep 0.1
      done
      if [ -z "$announced" ]; then
        if kill -0 "$manager" 2>/dev/null; then
          cannot_set_up "$setting" "the window manager ($manager_command) runs but did not announce itself on the display within 10 s"
          kill "$manager" 2>/dev/null
        else
          wait "$manager"
          cannot_set_up "$setting" "the window manager ($manager_command) ended with exit code $? without announcing itself on the display"
        fi
        wine_env_stop
        return 1
      fi
      for mode in "${modes[@]}"; do
        kill -0 "$manager" 2>/dev/null ||
          { cannot_set_up "$setting" "the window manager ($announced) ended before the $mode run"; break; }
        in_variant "$setting" "$mode"
      done
      kill "$manager" 2>/dev/null ;;
    wine-desktop)
      wine_env_init "$out" "$arch" desktop=1024x768 >/dev/null 2>"$matrix/$setting.log" ||
        { cannot_set_up "$setting" "the prefix variant (desktop=1024x768): $(tail -n 1 "$matrix/$setting.log")"; return 1; }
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

# The page and the table, from the runs' report.json files, each setting verified first.
python3 "$root/scripts/matrix_page.py" "$matrix" "$arch" "$steps" "$seconds"
