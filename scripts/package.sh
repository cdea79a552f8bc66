#!/usr/bin/env bash
# The bundle a porter copies to a Windows machine (docs/BUNDLE.md):
#   scripts/package.sh           builds what the bundle holds and writes
#                                dist/tamarin1-VERSION-windows.zip, VERSION from git describe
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

# Zip entry -> the file in the build folder it is.
bundle=(
  i686/Tamarin1.exe=i686/Tamarin1.exe
  i686/tamarin-inspect.exe=i686/tamarin-inspect.exe
  i686/raw_form.exe=i686/bench/raw_form.exe
  x86_64/Tamarin1.exe=x86_64/Tamarin1.exe
  x86_64/tamarin-inspect.exe=x86_64/tamarin-inspect.exe
  x86_64/raw_form.exe=x86_64/bench/raw_form.exe
)
# Built on the way and compared too: the tools whose output is inside the executables,
# and the debug information the release's debug link names by checksum.
also_compared=(
  host-tools/tools/formc host-tools/tools/iconc host-tools/tools/formdump
  i686/Tamarin1.exe.debug x86_64/Tamarin1.exe.debug
)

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

echo "== bundle ($zip)"
stage=$out/bundle/$name
rm -rf "$out/bundle"
mkdir -p "$stage/i686" "$stage/x86_64" "$root/dist"
for entry in "${bundle[@]}"; do
  cp "$out/${entry#*=}" "$stage/${entry%%=*}"
done
# Plain text with Windows line ends, so that every editor there shows its lines.
sed -e "s/@VERSION@/$TAMARIN_VERSION/g" -e 's/$/\r/' "$root/docs/porter-guide.txt" >"$stage/README.txt"
(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs sha256sum >"$out/bundle/SHA256SUMS")
mv "$out/bundle/SHA256SUMS" "$stage/SHA256SUMS"
# Entries in byte order of their names under one top folder, each with the same time
# (the commit's; a zip holds nothing before 1980), the same permissions, no extra
# fields, compressed at one fixed level.
python3 - "$zip" "$name" "$stage" "$SOURCE_DATE_EPOCH" <<'EOF'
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
python3 -m zipfile -l "$zip"
echo "package: $(sha256sum "$zip" | cut -d' ' -f1)  dist/$name.zip ($(stat -c %s "$zip") bytes)"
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
for f in "${bundle[@]#*=}" "${also_compared[@]}"; do
  compare "$f" "$out/$f" "$copy/build/$f"
  files=$((files + 1))
done
for f in README.txt SHA256SUMS; do
  compare "$name/$f" "$stage/$f" "$copy/build/bundle/$name/$f"
  files=$((files + 1))
done
compare "dist/$name.zip" "$zip" "$copy/dist/$name.zip"
if [ ${#differs[@]} -gt 0 ]; then
  echo "package: DIFFERS: ${#differs[@]} of $((files + 1)) files are not the same bytes in the two builds" >&2
  echo "  first: $out and $root/dist; second: $copy/build and $copy/dist (kept)" >&2
  printf '  %s\n' "${differs[@]}" >&2
  exit 1
fi
rm -rf "$second"
echo "package: the same bytes from both folders: the zip and all $files files compared"
