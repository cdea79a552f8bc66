#!/usr/bin/env bash
# Builds everything and runs every test: the host tests (sanitizers on, then again as
# 32-bit x86, natively where this machine runs it, else under the emulator), the
# Windows-side tests of each tree under Wine, each in a variant of the tree's prefix on
# a private virtual display (the release under 32-bit Wine, natively or through the emulator,
# then the x86-64 twin), the fuzz targets for a bounded time, and the bundle's check
# (scripts/package.sh --check: built again in another folder, the same bytes) and its
# guide, followed as it stands from the unzipped bundle (tests/bundle). Ends with
# ctest's summary line for each tree. Where the release cannot run at all, the run fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
echo "== packages"
"$root/scripts/setup.sh"
source "$root/scripts/wine-env.sh"
x86_32_probe
export TAMARIN_SET_UP=1
"$root/scripts/build.sh"

status=0
summaries=()
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# ctest over one tree; a tree without tests is an error. Its summary line is kept.
run_ctest() {  # label, tree, ctest arguments...
  local label=$1 tree=$2 code=0 summary
  shift 2
  ctest --test-dir "$tree" --no-tests=error --output-on-failure "$@" 2>&1 | tee "$logs/ctest.log" || code=$?
  summary=$(grep -E '^[0-9]+% tests passed' "$logs/ctest.log" | tail -n 1 || true)
  [ -n "$summary" ] || summary="no summary from ctest (exit code $code)"
  summaries+=("$label: $summary")
  [ $code -eq 0 ] || status=1
}

# Tests run side by side, each Windows-side test program on a display and in a prefix
# variant of its own. The two Windows trees run at once, so each takes half the cores
# (TAMARIN_TEST_JOBS sets another number): with as many tests as cores in each tree,
# some fifty Wine programs started at once and tests that give real input lost it.
jobs=${TAMARIN_TEST_JOBS:-$(( $(nproc) / 2 > 1 ? $(nproc) / 2 : 1 ))}
export TAMARIN_TEST_ISOLATION=1
echo "== host tests"
run_ctest "host" "$out/host" -j"$jobs"
echo "== 32-bit host tests"
run_ctest "host, 32-bit x86" "$out/host32" -j"$jobs"

trap 'wine_env_stop; rm -rf "$logs"' EXIT
wine_display_start
# What both trees share is made before they start: the locale.
(wine_env_locale "$out") || exit 1  # in a subshell: its LANG is for Wine
# The two Windows trees run at once, each into a log of its own, shown as it ends.
declare -A tree_label tree_pid
for arch in $(wine_architectures); do
  if [ "$arch" = i686 ]; then
    case $TAMARIN_X86_32 in
      native) label="i686 (the release, 32-bit Wine, natively)" ;;
      *) label="i686 (the release, 32-bit Wine through user-mode emulation, qemu-i386)" ;;
    esac
  else
    label="x86-64 (the twin, 64-bit Wine)"
  fi
  echo "== Windows-side tests: $label (started; its output follows when it ends)"
  tree_label[$arch]=$label
  (
    export TAMARIN_ARTIFACTS="$out/artifacts/$arch"
    mkdir -p "$TAMARIN_ARTIFACTS"
    # Each test takes a variant of the tree's base prefix of its own.
    wine_env_init "$out" "$arch" || exit 125
    code=0
    ctest --test-dir "$out/$arch" --no-tests=error --output-on-failure -j"$jobs" || code=$?
    wine_env_stop
    exit $code
  ) >"$logs/$arch.log" 2>&1 &
  tree_pid[$arch]=$!
done
for arch in $(wine_architectures); do
  code=0
  wait "${tree_pid[$arch]}" || code=$?
  echo "== Windows-side tests: ${tree_label[$arch]}"
  cat "$logs/$arch.log"
  summary=$(grep -E '^[0-9]+% tests passed' "$logs/$arch.log" | tail -n 1 || true)
  [ -n "$summary" ] || summary="no summary from ctest (exit code $code)"
  summaries+=("${tree_label[$arch]}: $summary")
  [ $code -eq 0 ] || status=1
done
# Where the release ran natively, the emulated way is tried too, on the tests that
# check the machine, the inspector and the shell: the machines that need it are many.
if [ "$TAMARIN_X86_32" = native ]; then
  label="i686 again, through user-mode emulation (qemu-i386), the emulated way's check"
  saved_why=$TAMARIN_X86_32_WHY
  unset TAMARIN_X86_32
  TAMARIN_X86_32_EMULATE=1 x86_32_probe --quiet
  if [ "$TAMARIN_X86_32" = emulated ]; then
    echo "== Windows-side tests: $label"
    export TAMARIN_ARTIFACTS="$out/artifacts/i686-emulated"
    mkdir -p "$TAMARIN_ARTIFACTS"
    wine_env_init "$out" i686
    run_ctest "$label" "$out/i686" -j"$jobs" -R '^(fault_report_test|inspect_test|inspect_lost_input_test|shell_test)$'
  else
    summaries+=("$label: not run here ($TAMARIN_X86_32_WHY)")
  fi
  TAMARIN_X86_32=native TAMARIN_X86_32_WHY=$saved_why
  export TAMARIN_X86_32 TAMARIN_X86_32_WHY
  unset TAMARIN_QEMU_I386
fi
# The release is the program under test: where it cannot run, the run fails.
if [ "$TAMARIN_X86_32" = no ]; then
  summaries+=("i686 (the release): NOT RUN, $(x86_32_say | sed 's/^== //')")
  status=1
fi
wine_env_stop
# Screenshots are taken as bitmaps inside Wine; keep them as PNG.
for shot in "$out"/artifacts/*/*.bmp; do
  [ -e "$shot" ] && convert "$shot" "${shot%.bmp}.png" && rm -f "$shot"
done

# The fuzz targets run for a fixed time on a core or two: meanwhile the bundle is
# built again and its guide followed; their output follows in this order.
echo "== fuzzing (started; its output follows when the bundle's checks end)"
fuzz_pid=
if [ -x "$root/scripts/fuzz.sh" ]; then
  "$root/scripts/fuzz.sh" "$out" "${TAMARIN_FUZZ_SECONDS:-60}" >"$logs/fuzz.log" 2>&1 &
  fuzz_pid=$!
else
  echo "test: scripts/fuzz.sh is missing or not executable" >&2
  status=1
fi

echo "== bundle, built a second time in another folder"
if "$root/scripts/package.sh" --check; then
  summaries+=("bundle: the same bytes from two folders")
else
  summaries+=("bundle: FAILED, not the same bytes from two folders or not built (see above)")
  status=1
fi

echo "== bundle, its guide followed in a new prefix"
code=0
"$root/tests/bundle/follow_guide.sh" || code=$?
case $code in
  0) summaries+=("bundle: its README.txt's Wine steps, followed from a new prefix, give what it says") ;;
  77) summaries+=("bundle: its README.txt's Wine steps not followed here (32-bit x86 does not run natively)") ;;
  *) summaries+=("bundle: FAILED, its README.txt's Wine steps do not give what it says (see above)"); status=1 ;;
esac

if [ -n "$fuzz_pid" ]; then
  code=0
  wait "$fuzz_pid" || code=$?
  echo "== fuzzing"
  cat "$logs/fuzz.log"
  [ $code -eq 0 ] || status=1
fi

echo "== ctest summaries"
printf '%s\n' "${summaries[@]}"
[ $status -eq 0 ] && echo "test: all passed" || echo "test: FAILURES (see above)"
exit $status
