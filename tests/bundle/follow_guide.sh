#!/usr/bin/env bash
# The bundle stands alone: built by scripts/package.sh, unzipped in a new folder outside
# the tree, with a new home, the lines of its README.txt that the guide marks as
# commands ("$ ", in "On Wine, from an empty prefix") are run as they stand, in their
# order: a new prefix from wineboot -i, the registry file of the bundle, the inspector
# on Tamarin1 and on the raw window in both folders. What the guide says they show is
# read from the guide too: the ratio and 0 differences for Tamarin1, its count of
# differences for the raw window. The debug bundle, unzipped over it, turns an address
# in each stripped executable into its function. The machine has what the guide's root
# steps install (scripts/setup.sh installs the same packages; the locale is the one the
# scripts build where the system has none).
#   tests/bundle/follow_guide.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
source "$root/scripts/wine-env.sh"
failures=0
pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

x86_32_probe --quiet
if [ "$TAMARIN_X86_32" != native ]; then
  # The guide's commands start the i686 folder's programs with the 32-bit loader itself.
  echo "follow_guide: not run here: the guide is for machines that run 32-bit x86 natively ($(x86_32_say | sed 's/^== //'))"
  exit 77
fi

packaged=$("$root/scripts/package.sh" 2>&1) ||
  { echo "FAIL scripts/package.sh:"; sed 's/^/  /' <<<"$packaged"; exit 1; }
zip=$root/$(sed -n 's/^package: [0-9a-f]\{64\}  \(dist\/[^ ]*-windows\.zip\) .*/\1/p' <<<"$packaged")
debug_zip=${zip%.zip}-debug.zip
[ -f "$zip" ] && [ -f "$debug_zip" ] ||
  { echo "FAIL package.sh named no bundle and debug bundle (got '$zip'); its output:"; sed 's/^/  /' <<<"$packaged"; exit 1; }
name=$(basename "$zip" .zip)

TAMARIN_STARTED=
work=$(mktemp -d "${TMPDIR:-/tmp}/tamarin1-guide-XXXXXX")
prefix=
cleanup() {
  [ -z "$prefix" ] || WINEPREFIX=$prefix "$TAMARIN_WINESERVER" -k 2>/dev/null
  wine_env_stop
  [ $failures -ne 0 ] || rm -rf "$work"
}
trap cleanup EXIT
python3 -m zipfile -e "$zip" "$work/porter" || { echo "FAIL $zip does not unzip"; exit 1; }
bundle=$work/porter/$name
guide=$bundle/README.txt
[ -f "$guide" ] || { echo "FAIL the bundle has no $name/README.txt"; exit 1; }
(cd "$bundle" && sha256sum --quiet -c SHA256SUMS) && pass "sha256sum -c SHA256SUMS in the unzipped bundle" ||
  fail "sha256sum -c SHA256SUMS in the unzipped bundle"

# The guide's commands, and what it says they show.
section=$(tr -d '\r' <"$guide" | sed -n '/^On Wine, from an empty prefix$/,/^Running the inspector$/p')
commands=$(sed -n 's/^  \$ //p' <<<"$section")
said=$(tr -s ' \n' ' ' <<<"$section")
ratio=$(sed -n 's/.*heading (its first lines) says "ratio \([0-9]*\/[0-9]*\)".*/\1/p' <<<"$said")
raw_count=$(sed -n 's/.*For raw_form\.exe the report lists \([0-9]*\) differences (exit code \([0-9]*\)).*/\1 \2/p' <<<"$said")
if [ -z "$commands" ] || [ -z "$ratio" ] || [ -z "$raw_count" ]; then
  echo "FAIL the guide's Wine section gives no commands, no ratio or no count for the raw window (commands: $(wc -l <<<"$commands") lines, ratio '${ratio}', raw '${raw_count}')"
  exit 1
fi
read -r raw_differ raw_code <<<"$raw_count"
echo "the guide: $(wc -l <<<"$commands") commands; Tamarin1 ratio $ratio, 0 differ; raw_form.exe $raw_differ differences, exit code $raw_code"

# A porter's shell: a new home, the display, the locale installed, nothing of ours.
wine_display_start || exit 1
(wine_env_locale "$out") || exit 1  # builds the locale where the system has none
locpath=
locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8' || locpath=$(cd "$out/locale" && pwd)
mkdir -p "$work/home"
{ printf '%s\n' "$commands"; printf 'echo "== the prefix: $WINEPREFIX"\n'; } >"$work/guide.sh"
log=$work/guide.log
(cd "$bundle" && env -i HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" \
   ${locpath:+LOCPATH="$locpath"} TMPDIR="${TMPDIR:-/tmp}" bash -v "$work/guide.sh") >"$log" 2>&1
prefix=$(sed -n 's/^== the prefix: //p' "$log" | tail -n 1)
if [ -n "$prefix" ] && [ "${prefix#"$work/home/"}" != "$prefix" ] && [ -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
  pass "a new prefix with both halves in the new home: $prefix"
else
  fail "a new prefix with both halves in the new home (the guide's prefix: '${prefix}')"
fi

# The reports, in the order the guide runs them: one per "exit code" line.
check_report() {  # n-th report (1..), folder, program, expected differ count, expected exit code, ratio or ''
  local report last screen code
  report=$(tr -d '\r' <"$log" | awk -v n="$1" '/^tamarin-inspect: /{i++} i==n{print} i==n && /^exit code [0-9]+$/{exit}')
  last=$(grep ' facts: ' <<<"$report" | tail -n 1)
  # The heading: the lines before the first empty one (the program, the screen and
  # what else the inspector says of the conditions it ran in).
  screen=$(awk 'NF == 0 {exit} {print}' <<<"$report" | grep -v '^tamarin-inspect: ')
  code=$(sed -n 's/^exit code \([0-9]*\)$/\1/p' <<<"$report")
  local what="$2/$3: \"$4 differ\", exit code $5${6:+, ratio $6}"
  if grep -q "^tamarin-inspect: .*\\\\$2\\\\$3 (started" <<<"$report" && [[ "$last" == *" $4 differ,"* ]] &&
     [ "$code" = "$5" ] && { [ -z "$6" ] || grep -Eq "(^|[^0-9])ratio $6([^0-9]|$)" <<<"$screen"; }; then
    pass "$what: $last${6:+; ratio $6 in the heading}"
  else
    fail "$what; the report's heading, differences and last lines:"
    { grep -m1 '^tamarin-inspect: ' <<<"$report"; echo "${screen:-(no heading)}"; grep 'differs' <<<"$report" | head -n 20
      echo "$last"; echo "exit code ${code:-none}"; } | sed 's/^/  /'
    [ -n "$report" ] || echo "  (no report; the run of the guide is in $log)"
  fi
}
check_report 1 i686 Tamarin1.exe 0 0 "$ratio"
check_report 2 i686 raw_form.exe "$raw_differ" "$raw_code" ""
check_report 3 x86_64 Tamarin1.exe 0 0 "$ratio"
check_report 4 x86_64 raw_form.exe "$raw_differ" "$raw_code" ""

# The debug bundle over it: each stripped executable's debug link finds its file, and an
# address of one of its functions reads back as that function.
python3 -m zipfile -e "$debug_zip" "$work/porter" || fail "$debug_zip unzips over the bundle"
for exe in i686/Tamarin1.exe i686/tamarin-inspect.exe i686/raw_form.exe \
           x86_64/Tamarin1.exe x86_64/tamarin-inspect.exe x86_64/raw_form.exe; do
  case $exe in i686/*) tools=i686-w64-mingw32 ;; *) tools=x86_64-w64-mingw32 ;; esac
  file=$bundle/$exe
  if "$tools-objdump" -h "$file" | grep -q ' \.debug_info '; then
    fail "$exe is stripped (it has .debug_info)"
    continue
  fi
  # The program's own entry function (not the C runtime's), at a line of a source of
  # the tree: the debug information names those "build/TREE/./FOLDER/FILE".
  symbol=$("$tools-nm" --defined-only "$file.debug" 2>/dev/null | awk '$2 == "T" {print $1, $3}' |
           grep -E ' _?(wWinMain|WinMain|wmain)(@[0-9]+)?$' | head -n 1)
  address=${symbol%% *} function=${symbol#* }
  function=${function#_}
  answer=$("$tools-addr2line" -f -C -e "$file" "0x$address" 2>&1 | tr '\n' ' ')
  if [ -n "$symbol" ] && [[ "$answer" == "$function build/${exe%%/*}/./"*.cpp:[0-9]*" " ]]; then
    pass "$exe: 0x$address reads as $answer(through its debug link)"
  else
    fail "$exe: an address of its entry function reads as that function through the debug link (symbol '${symbol}', addr2line: $answer)"
  fi
done

[ $failures -eq 0 ] && echo "follow_guide: all checks pass" ||
  echo "follow_guide: $failures check(s) failed; the guide's run: $log (kept)"
[ $failures -eq 0 ]
