#!/usr/bin/env bash
# Start-up figure under Wine: Tamarin1 (the x86-64 twin) against the same window
# written directly against the Windows API (bench/raw_form.cpp), started in
# alternating pairs on a private virtual display. Prints both medians and their ratio.
#   scripts/bench-startup.sh [pairs]      (default 31)
#   scripts/bench-startup.sh --phases [runs]   each program's steps timed inside it
#   scripts/bench-startup.sh --list EXE   the window tree that EXE creates
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
[ -f "$out/x86_64/build.ninja" ] || "$root/scripts/build.sh"
cmake --build "$out/x86_64" --target Tamarin1 raw_form startup_driver startup_phases >/dev/null

source "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_init "$out"
wine_display_start
wine_server_start

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
driver="$out/x86_64/bench/startup_driver.exe"
# The median of each "name=ms" field over the lines read.
phase_medians() {
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); if (!(kv[1] in seen)) { seen[kv[1]] = 1; order[++n] = kv[1] }
         values[kv[1], ++count[kv[1]]] = kv[2] } }
       END { for (k = 1; k <= n; k++) { name = order[k]; m = count[name]
               for (i = 1; i <= m; i++) v[i] = values[name, i]
               for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
               printf "  %s %.2f", name, (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2 }
             printf "   (medians in ms of %d runs)\n", m }'
}

if [ "${1:-}" = "--list" ]; then
  "$WINE" "$driver" --list "$(windows_path "$(realpath "$2")")"
elif [ "${1:-}" = "--phases" ]; then
  runs=${2:-11}
  tamarin=() raw=()
  for _ in $(seq "$runs"); do
    tamarin+=("$("$WINE" "$out/x86_64/bench/startup_phases.exe" | tr -d '\r')")
    raw+=("$("$WINE" "$out/x86_64/bench/raw_form.exe" --phases | tr -d '\r')")
  done
  echo "Tamarin1 steps:"; printf '%s\n' "${tamarin[@]}" | phase_medians
  echo "raw_form steps:"; printf '%s\n' "${raw[@]}" | phase_medians
else
  "$WINE" "$driver" "$(windows_path "$out/x86_64/Tamarin1.exe")" \
    "$(windows_path "$out/x86_64/bench/raw_form.exe")" "${1:-31}"
fi
