#!/usr/bin/env bash
# Start-up figure under Wine: Tamarin1 against the same window written directly against
# the Windows API (bench/raw_form.cpp), each pair built for one architecture and started
# in alternating pairs on a private virtual display: the release against the 32-bit
# build under 32-bit Wine (where this machine runs 32-bit x86 code), the x86-64 twin
# against the 64-bit build. Prints each pair's medians and ratio.
#   scripts/bench-startup.sh [pairs]          (default 31)
#   scripts/bench-startup.sh --phases [runs]  each program's steps timed inside it
#   scripts/bench-startup.sh --list EXE       the window tree that EXE creates
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
echo "== packages"
"$root/scripts/setup.sh"
source "$root/scripts/wine-env.sh"
x86_32_probe
export TAMARIN_SET_UP=1
architectures=$(wine_architectures)
for arch in $architectures; do
  "$root/scripts/build.sh" --only "$arch" Tamarin1 raw_form startup_driver startup_phases >/dev/null
done

trap wine_env_stop EXIT
wine_display_start

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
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

if [ "${1:-}" = --list ]; then
  exe=$(realpath "$2")
  arch=x86_64
  [ "$(pe_kind "$exe")" = "PE32, i686" ] && arch=i686
  wine_env_init "$out" "$arch" >/dev/null
  wine_server_start
  wine_run "$arch" "$out/$arch/bench/startup_driver.exe" --list "$(windows_path "$exe")"
  exit 0
fi

for arch in $architectures; do
  if [ "$arch" = i686 ]; then what="the release (PE32, i686) against raw_form for i686, 32-bit Wine"
  else what="the twin (PE32+, x86-64) against raw_form for x86-64, 64-bit Wine"; fi
  echo "== start-up: $what"
  wine_env_init "$out" "$arch" >/dev/null
  wine_server_start
  tree=$out/$arch
  if [ "${1:-}" = --phases ]; then
    tamarin=() raw=()
    for _ in $(seq "${2:-11}"); do
      tamarin+=("$(wine_run "$arch" "$tree/bench/startup_phases.exe" | tr -d '\r')")
      raw+=("$(wine_run "$arch" "$tree/bench/raw_form.exe" --phases | tr -d '\r')")
    done
    echo "Tamarin1 steps:"; printf '%s\n' "${tamarin[@]}" | phase_medians
    echo "raw_form steps:"; printf '%s\n' "${raw[@]}" | phase_medians
  else
    wine_run "$arch" "$tree/bench/startup_driver.exe" "$(windows_path "$tree/Tamarin1.exe")" \
      "$(windows_path "$tree/bench/raw_form.exe")" "${1:-31}" | tr -d '\r' | sed "s/^/$arch: /"
  fi
  wine_server_stop
done
case $TAMARIN_X86_32 in
  no) echo "i686: not measured; $(x86_32_say | sed 's/^== //')" ;;
  emulated) echo "i686: measured through user-mode emulation (qemu-i386): its figures are the emulator's, not the program's" ;;
esac
