#!/usr/bin/env bash
# Prints how fast the checks run, for comparing one change with the next (figures,
# not a pass or a fail):
#   scripts/bench-checks.sh [--seeds "101 202 303"] [--steps N] [--against INSPECTOR.exe] [--suite]
# For each seed, the inspector's motion run on the x86-64 twin (--start Tamarin1.exe
# --motion SEED --steps N): its seconds, steps per second and the steps with a
# difference. --against runs that other inspector (an older build, say) right after
# each run of this tree's, on the same program, seed and steps, and prints the ratio.
# Then the report with --behaviour, timed the same way.
# --suite then runs scripts/test.sh and prints its wall time per tree (the lines
# ctest prints at its end, with each tree's total test time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
seeds="101 202 303"
steps=100
against=
suite=no
while [ $# -gt 0 ]; do
  case $1 in
    --seeds) seeds=$2; shift 2 ;;
    --steps) steps=$2; shift 2 ;;
    --against) against=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
    --suite) suite=yes; shift ;;
    *) echo "usage: $0 [--seeds \"S...\"] [--steps N] [--against INSPECTOR.exe] [--suite]" >&2; exit 2 ;;
  esac
done
[ -z "$against" ] || [ -f "$against" ] || { echo "bench: no inspector at $against" >&2; exit 2; }

"$root/scripts/setup.sh"
source "$root/scripts/wine-env.sh"
x86_32_probe
export TAMARIN_SET_UP=1
"$root/scripts/build.sh" --only x86_64 Tamarin1 tamarin-inspect >/dev/null
trap wine_env_stop EXIT
wine_env_init "$out" x86_64
wine_display_start
wine_server_start
program="Z:${out//\//\\}\\x86_64\\Tamarin1.exe"
# The runs' output and pictures stay here for a look afterwards.
log=$out/bench-checks
rm -rf "$log"
mkdir -p "$log"
cd "$log"

motion() {  # label, inspector, seed: prints "label: S s, R steps/s, differences at steps: ..."
  local label=$1 inspector=$2 seed=$3 start end code=0
  start=$(date +%s.%N)
  mkdir -p "$log/$label"
  (cd "$log/$label" && wine_run x86_64 "$inspector" --start "$program" --motion "$seed" --steps "$steps") \
    >"$log/$label-$seed" 2>&1 || code=$?
  end=$(date +%s.%N)
  local seconds differing
  seconds=$(awk "BEGIN { print $end - $start }")
  differing=$(grep -oE '^step [0-9]+:' "$log/$label-$seed" | grep -oE '[0-9]+' | sort -un | tr '\n' ' ' || true)
  printf '%s: seed %s, %.1f s, %.2f steps/s, exit %s, differences at steps: %s\n' "$label" "$seed" "$seconds" \
    "$(awk "BEGIN { print $steps / $seconds }")" "$code" "${differing:-none}"
  if ! grep -E '^motion:' "$log/$label-$seed" | sed "s/^/  $label: /"; then
    echo "  $label: no motion summary; the end of its output:"
    tail -n 20 "$log/$label-$seed" | sed 's/^/    /'
  fi
  echo "$seconds" >"$log/$label-$seed.seconds"
}

echo "== motion runs on the twin, $steps steps each"
for seed in $seeds; do
  motion this "$out/x86_64/tamarin-inspect.exe" "$seed"
  if [ -n "$against" ]; then
    motion other "$against" "$seed"
    printf 'seed %s: the other takes %.2f times as long\n' "$seed" \
      "$(awk "BEGIN { print $(cat "$log/other-$seed.seconds") / $(cat "$log/this-$seed.seconds") }")"
  fi
done
behaviour() {  # label, inspector: prints "label: --behaviour S s, exit E"
  local label=$1 inspector=$2 start end code=0
  start=$(date +%s.%N)
  (cd "$log/$label" && wine_run x86_64 "$inspector" --start "$program" --behaviour) >"$log/$label-behaviour" 2>&1 || code=$?
  end=$(date +%s.%N)
  awk "BEGIN { printf \"%s: --behaviour %.1f s, exit %s\\n\", \"$label\", $end - $start, $code }"
}
echo "== the report with --behaviour on the twin"
behaviour this "$out/x86_64/tamarin-inspect.exe"
[ -z "$against" ] || behaviour other "$against"
echo "(their output: $log)"
wine_env_stop
trap - EXIT

if [ "$suite" = yes ]; then
  echo "== the test suite"
  start=$(date +%s)
  "$root/scripts/test.sh" 2>&1 | grep -E 'tests passed|Total Test time|^== ' || true
  echo "suite wall time: $(( $(date +%s) - start )) s"
fi
