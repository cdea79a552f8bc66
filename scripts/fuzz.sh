#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs every fuzz_* executable for the given time,
# as many side by side as the machine has cores.
# usage: scripts/fuzz.sh <build-root> <seconds>
# The seed corpus holds <build-root>/host/TFORM1.bin (build the host tree first) and the
# files of tests/fuzz/seeds/ if that folder exists. Findings land in <build-root>/fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ]; then
  echo "usage: $0 <build-root> <seconds>" >&2
  exit 2
fi
build_root=$(cd "$1" && pwd)
seconds=$2
dir=$build_root/fuzz

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DTAMARIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
fi
mapfile -t targets < <(ninja -C "$dir" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz_* target in $dir" >&2
  exit 1
fi
ninja -C "$dir" -j2 "${targets[@]}"

seeds=$dir/seeds
mkdir -p "$seeds"
if [ -f "$build_root/host/TFORM1.bin" ]; then
  cp "$build_root/host/TFORM1.bin" "$seeds/TFORM1.bin"
else
  echo "fuzz: $build_root/host/TFORM1.bin is missing; build the host tree first" >&2
  exit 1
fi
if [ -d "$root/tests/fuzz/seeds" ]; then cp "$root"/tests/fuzz/seeds/* "$seeds/" 2>/dev/null || true; fi

# The targets run side by side, one per core; each reports when all have ended.
jobs=$(nproc)
declare -A pids=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  exe=$(find "$dir" -type f -name "$target" -perm -u+x | head -n 1)
  corpus=$dir/corpus/$target
  findings=$dir/findings/$target
  mkdir -p "$corpus" "$findings"
  echo "fuzz: running $target for $seconds s"
  "$exe" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$seeds" >"$dir/$target.log" 2>&1 &
  pids[$target]=$!
done

status=0
for target in "${targets[@]}"; do
  if ! wait "${pids[$target]}"; then
    echo "fuzz: $target FOUND A FAULT; see $dir/$target.log and $dir/findings/$target/" >&2
    tail -n 40 "$dir/$target.log" >&2
    status=1
  else
    echo "fuzz: $target: $(grep -E '^stat::number_of_executed_units' "$dir/$target.log" | tail -n 1)"
  fi
done
exit $status
