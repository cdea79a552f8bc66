#!/usr/bin/env bash
# The bundle a porter copies to a Windows machine, and its debug information
# (docs/BUNDLE.md):
#   scripts/package.sh           builds what the bundle holds and writes
#                                dist/tamarin1-VERSION-windows.zip, its executables
#                                stripped, and dist/tamarin1-VERSION-windows-debug.zip,
#                                their debug information, each file named by its
#                                executable's debug link; VERSION from git describe
#   scripts/package.sh --check   then builds it all a second time, from a copy of the sources
#                                in another folder, and compares the bytes; each file that
#                                differs is named, and the run fails
# TAMARIN_VERSION and SOURCE_DATE_EPOCH (the zip's entry time, by default the commit's)
# stand in for git where the sources are not a checkout; the check passes them on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${TAMARIN_BUILD:-$root/build}
check=
case ${1:-} in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

# Zip entry -> the file in the build folder it is made from, stripped (Tamarin1.exe is
# built so, its debug information beside it; the others are stripped here).
bundle=(
  i686/Tamarin1.exe=i686/Tamarin1.exe
  i686/tamarin-inspect.exe=i686/tamarin-inspect.exe
  i686/raw_form.exe=i686/bench/raw_form.exe
  x86_64/Tamarin1.exe=x86_64/Tamarin1.exe
  x86_64/tamarin-inspect.exe=x86_64/tamarin-inspect.exe
  x86_64/raw_form.exe=x86_64/bench/raw_form.exe
)
# Built on the way and compared too: the tools whose output is inside the executables.
also_compared=(
  host-tools/tools/formc host-tools/tools/iconc host-tools/tools/formdump
)
# The porter's guide (README.txt) and the registry file that gives Wine's prefix the
# form's font, from their sources.
guide=$root/docs/porter-guide.txt
fonts_reg=$root/docs/porter-fonts.reg
fonts_reg_entry=tamarin1-fonts.reg

if [ -z "${TAMARIN_VERSION:-}" ]; then
  TAMARIN_VERSION=$(git -C "$root" describe --tags --always --dirty --abbrev=12 2>&1) ||
    { echo "package: no version: git describe in $root failed: $TAMARIN_VERSION (set TAMARIN_VERSION outside a checkout)" >&2; exit 1; }
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>&1) ||
    { echo "package: no commit time: git log in $root failed: $SOURCE_DATE_EPOCH (set SOURCE_DATE_EPOCH outside a checkout)" >&2; exit 1; }
fi
case $TAMARIN_VERSION in
  *[!A-Za-z0-9._+-]*) echo "package: the version \"$TAMARIN_VERSION\" is not fit for a file name" >&2; exit 1 ;;
esac
case $SOURCE_DATE_EPOCH in
  ''|*[!0-9]*) echo "package: SOURCE_DATE_EPOCH \"$SOURCE_DATE_EPOCH\" is not a count of seconds" >&2; exit 1 ;;
esac
name=tamarin1-$TAMARIN_VERSION-windows
zip=$root/dist/$name.zip
debug_zip=$root/dist/$name-debug.zip

source "$root/scripts/wine-env.sh"
if [ -z "${TAMARIN_SET_UP:-}" ]; then
  echo "== packages"
  "$root/scripts/setup.sh"
  export TAMARIN_SET_UP=1
fi
x86_32_probe
# The builds do not see SOURCE_DATE_EPOCH, so that they give what scripts/build.sh gives.
for arch in i686 x86_64; do
  env -u SOURCE_DATE_EPOCH "$root/scripts/build.sh" --only "$arch" Tamarin1 tamarin-inspect raw_form
done

echo "== bundle ($zip and the debug bundle)"
# Both zips have the same top folder: unzipped in one place, each .debug file lies
# beside the executable whose debug link names it.
stage=$out/bundle/lean/$name
debug_stage=$out/bundle/debug/$name
rm -rf "$out/bundle"
mkdir -p "$stage/i686" "$stage/x86_64" "$debug_stage/i686" "$debug_stage/x86_64" "$root/dist"
# An executable into the lean stage, stripped, with a debug link naming its debug
# information in the debug stage. objcopy writes the time of day into each PE header it
# writes unless SOURCE_DATE_EPOCH names one: 0, the stamp the linker leaves (as
# cmake/split-debug.cmake, which has already done this for Tamarin1.exe).
strip_into() {  # file in the build folder, zip entry
  local from=$1 entry=$2 file objcopy
  file=$(basename "$entry")
  case $entry in
    i686/*) objcopy=i686-w64-mingw32-objcopy ;;
    *) objcopy=x86_64-w64-mingw32-objcopy ;;
  esac
  if [ -f "$from.debug" ]; then
    cp "$from" "$stage/$entry"
    cp "$from.debug" "$debug_stage/$entry.debug"
  else
    SOURCE_DATE_EPOCH=0 "$objcopy" --only-keep-debug "$from" "$debug_stage/$entry.debug"
    SOURCE_DATE_EPOCH=0 "$objcopy" --strip-all "$from" "$stage/$entry"
    (cd "$debug_stage/$(dirname "$entry")" &&
       SOURCE_DATE_EPOCH=0 "$objcopy" --add-gnu-debuglink="$file.debug" "$stage/$entry")
  fi
  # A stripped executable whose link names no file could not be read after a crash.
  local link
  link=$("${objcopy%objcopy}objdump" -s -j .gnu_debuglink "$stage/$entry" 2>&1 |
         sed -n 's/^ [0-9a-f]\+ \(\([0-9a-f]\{2,8\} \)\{1,4\}\) .*/\1/p' | tr -d ' \n' |
         python3 -c 'import sys; print(bytes.fromhex(sys.stdin.read()).split(b"\0")[0].decode(errors="replace"))') || true
  [ "$link" = "$file.debug" ] ||
    { echo "package: $entry: its debug link (section .gnu_debuglink) names \"$link\", not $file.debug" >&2; exit 1; }
}
for entry in "${bundle[@]}"; do
  strip_into "$out/${entry#*=}" "${entry%%=*}"
done
# Plain text with Windows line ends, so that every editor there shows its lines; the
# registry file as regedit reads names outside ASCII: UTF-16 after a byte order mark.
sed -e "s/@VERSION@/$TAMARIN_VERSION/g" -e 's/$/\r/' "$guide" >"$stage/README.txt"
sed -e 's/$/\r/' "$fonts_reg" | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$stage/$fonts_reg_entry"
(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs sha256sum >"$out/bundle/SHA256SUMS")
mv "$out/bundle/SHA256SUMS" "$stage/SHA256SUMS"
# Entries in byte order of their names under one top folder, each with the same time
# (the commit's; a zip holds nothing before 1980), the same permissions, no extra
# fields, compressed at one fixed level.
write_zip() {  # zip, stage folder
  python3 - "$1" "$name" "$2" "$SOURCE_DATE_EPOCH" <<'EOF'
import os, sys, time, zipfile
zip_path, top, stage, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
when = time.gmtime(max(epoch, 315532800))[:6]
names = sorted(os.path.relpath(os.path.join(folder, f), stage).replace(os.sep, "/")
               for folder, _, files in os.walk(stage) for f in files)
with zipfile.ZipFile(zip_path + ".part", "w") as bundle:
    for name in names:
        entry = zipfile.ZipInfo(top + "/" + name, when)
        entry.create_system = 3
        entry.external_attr = (0o100755 if name.endswith(".exe") else 0o100644) << 16
        with open(os.path.join(stage, name), "rb") as f:
            bundle.writestr(entry, f.read(), compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
os.replace(zip_path + ".part", zip_path)
EOF
}
write_zip "$zip" "$stage"
write_zip "$debug_zip" "$debug_stage"
python3 -m zipfile -l "$zip"
python3 -m zipfile -l "$debug_zip"
for z in "$zip" "$debug_zip"; do
  echo "package: $(sha256sum "$z" | cut -d' ' -f1)  dist/$(basename "$z") ($(stat -c %s "$z") bytes)"
done
# The lean bundle is the one a porter fetches: it stays small.
size=$(stat -c %s "$zip") limit=$((4 * 1024 * 1024))
[ "$size" -le "$limit" ] ||
  { echo "package: dist/$name.zip is $size bytes, more than 4 MiB ($limit): is an executable in it no longer stripped?" >&2; exit 1; }
[ -n "$check" ] || exit 0

# The second build: the files git knows in this tree as they are now (committed or
# not, untracked ones that are not ignored), copied with new times into a folder of
# another name and depth, built there from nothing with its own copy of the scripts.
echo "== bundle, built a second time"
second=$(mktemp -d "${TMPDIR:-/tmp}/tamarin1-check-XXXXXX")
copy=$second/sources-copy
mkdir -p "$copy"
git -C "$root" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$root/$f" ] && printf '%s\0' "$f"; done |
  tar -C "$root" --null -T - -cf - | tar -C "$copy" -xmf -
started=$SECONDS
TAMARIN_BUILD=$copy/build TAMARIN_VERSION=$TAMARIN_VERSION SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH \
  "$copy/scripts/package.sh"
echo "package: the second build took $((SECONDS - started)) s"

differs=()
compare() {  # label, first file, second file
  local count first
  if [ ! -f "$2" ] || [ ! -f "$3" ]; then
    differs+=("$1: missing in $([ -f "$2" ] && echo "the second" || echo "the first") build")
  elif ! cmp -s "$2" "$3"; then
    count=$(cmp -l "$2" "$3" 2>/dev/null | wc -l || true)
    first=$(LC_ALL=C cmp "$2" "$3" 2>/dev/null | sed -n 's/.* \(byte\|char\) \([0-9]*\).*/\2/p' || true)
    differs+=("$1: $count bytes differ, the first at byte $first ($(stat -c %s "$2") and $(stat -c %s "$3") bytes)")
  fi
}
files=0
for f in "${also_compared[@]}"; do
  compare "$f" "$out/$f" "$copy/build/$f"
  files=$((files + 1))
done
for kind in lean debug; do
  while IFS= read -r -d '' f; do
    compare "$name/$f ($kind)" "$out/bundle/$kind/$name/$f" "$copy/build/bundle/$kind/$name/$f"
    files=$((files + 1))
  done < <(cd "$out/bundle/$kind/$name" && find . -type f -printf '%P\0' | LC_ALL=C sort -z)
done
compare "dist/$name.zip" "$zip" "$copy/dist/$name.zip"
compare "dist/$name-debug.zip" "$debug_zip" "$copy/dist/$name-debug.zip"
if [ ${#differs[@]} -gt 0 ]; then
  echo "package: DIFFERS: ${#differs[@]} of $((files + 2)) files are not the same bytes in the two builds" >&2
  echo "  first: $out and $root/dist; second: $copy/build and $copy/dist (kept)" >&2
  printf '  %s\n' "${differs[@]}" >&2
  exit 1
fi
rm -rf "$second"
echo "package: the same bytes from both folders: both zips and all $files files in and beside them compared"
