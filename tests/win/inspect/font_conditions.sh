#!/usr/bin/env bash
# The form's font on a platform that lacks it: the inspector names the face that stands
# in and what it does to the ratio, and groups what that explains.
#  - A prefix without the project's font values (as a new prefix made by wineboot -i
#    is): the heading says that ＭＳ Ｐゴシック is not there and which face stands in,
#    and Tamarin1 has no difference (its label sizes itself in that face).
#  - A stand-in with taller lines (tall_font.py: the project's face, its lines 17/12 as
#    high, named "Ume T Gothic"; a porter's platform may hold such a face): "0" is 17
#    pixels high against 12. Tamarin1 scales and has no difference (against a baseline
#    taken at 12/12 it warns that the screens differ); the raw program
#    does not scale, and every place it shows as written is filed under one condition,
#    the ratio 17/12, at the top of the text report and in report.json; a motion run on
#    it is refused in one line (255), for every control would be out of place.
# The raw program's page, with its 61 differences, in headless Chromium (report_page.mjs
# readable). Each runs in a variant of the tree's prefix and on a display of its own.
#   font_conditions.sh BUILD_FOLDER i686|x86_64 TREE
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BUILD_FOLDER i686|x86_64 TREE" >&2; exit 2; }
out=$1 arch=$2 tree=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
source "$root/scripts/wine-env.sh"
x86_32_probe --quiet
failures=0
pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
wine_env_init "$out" "$arch" >/dev/null || exit 1
work=$out/artifacts/font-conditions-$arch
rm -rf "$work"
mkdir -p "$work"
face=/usr/share/fonts/truetype/horai-umefont/ume-pgo4.ttf
[ -f "$face" ] || { echo "FAIL $face is missing (package fonts-horai-umefont; scripts/setup.sh installs it)"; exit 1; }
python3 "$here/tall_font.py" "$face" "$work/ume-tgo.ttf" 1.42 || { echo "FAIL tall_font.py could not make the stand-in"; exit 1; }
win() { printf 'Z:%s' "${1//\//\\}"; }
substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'

# The prefix variant's font values: none (FACE empty), or the form's face substituted by FACE.
set_font() {  # FACE
  local name
  for name in "ＭＳ Ｐゴシック" "MS PGothic"; do
    if [ -n "$1" ]; then
      wine_command "$TAMARIN_WINE_X86_64" reg add "$substitutes" /v "$name" /d "$1" /f
    else
      wine_command "$TAMARIN_WINE_X86_64" reg delete "$substitutes" /v "$name" /f
    fi
  done >>"$work/reg.log" 2>&1 || return 1
  wine_command "$TAMARIN_WINE_X86_64" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v Tahoma /f >>"$work/reg.log" 2>&1
  wine_server_command -w
}
# Runs the inspector; its output goes to NAME.txt and NAME.err; sets code.
inspect() {  # name, inspector arguments...
  local name=$1; shift
  wine_run "$arch" "$tree/tamarin-inspect.exe" "$@" >"$work/$name.txt" 2>"$work/$name.err"
  code=$?
  sed -i 's/\r$//' "$work/$name.txt" "$work/$name.err"
}
font_line() { sed -n '/^conditions:$/,/^[^ ]/p' "$work/$1.txt" | grep -m1 '^  font: '; }

without_values() {
  set_font "" || { fail "the font values could not be removed from the prefix variant (see $work/reg.log)"; return; }
  inspect plain --start "$tree/Tamarin1.exe"
  local line
  line=$(font_line plain)
  echo "without the font values: $line; $(tail -n 1 "$work/plain.txt")"
  [[ "$line" == "  font: ＭＳ Ｐゴシック is not on this platform: "*" stands in"* ]] &&
    pass "the heading names the face that stands in for ＭＳ Ｐゴシック" ||
    fail "no line names the missing face: '$line'"
  [ "$code" -eq 0 ] && pass "Tamarin1 has no difference in the face that stands in" ||
    { fail "Tamarin1 without the font values: exit $code"; grep -E 'differs|unreadable \(' "$work/plain.txt" | head; }
}

taller_stand_in() {
  cp "$work/ume-tgo.ttf" "$WINEPREFIX/drive_c/windows/Fonts/" &&
    set_font "Ume T Gothic" || { fail "the stand-in could not be set in the prefix variant (see $work/reg.log)"; return; }
  # Against the baseline taken at 12/12: used, with a warning that the text, the JSON
  # and the page carry.
  inspect tamarin --start "$tree/Tamarin1.exe" --report "$(win "$work/tamarin")" --baseline "$(win "$work/as-made/report.json")"
  local line warning
  warning='warning: the baseline was taken at ratio 12/12 and 96 pixels per inch, this run is at ratio 17/12 and 96: '
  [ "$(grep -c "^$warning" "$work/tamarin.txt")" -eq 2 ] &&
    grep -q "\"warning\": \"${warning#warning: }" "$work/tamarin/report.json" &&
    grep -q "<p class=\"warning\">$warning" "$work/tamarin/index.html" &&
    pass "a baseline of ratio 12/12 at 17/12: a warning in the text (twice), the JSON and the page" ||
    fail "the warning for a baseline of another ratio: $(grep -c '^warning: ' "$work/tamarin.txt") lines in the text"
  line=$(font_line tamarin)
  echo "a taller stand-in: $line; $(tail -n 1 "$work/tamarin.txt")"
  [[ "$line" == *' stands in '*'"0" is 17 px high against 12' ]] && pass "the heading says \"0\" is 17 px high against 12" ||
    fail "the font line under a taller stand-in: '$line'"
  [ "$code" -eq 0 ] && [ "$(grep -c '^  [^ ].*: differs: ' "$work/tamarin.txt")" -eq 0 ] &&
    pass "Tamarin1 scales by 17/12 and has no difference" ||
    { fail "Tamarin1 under the taller stand-in: exit $code"; grep -E 'differs|unreadable \(' "$work/tamarin.txt" | head; }

  inspect raw --start "$tree/bench/raw_form.exe" --report "$(win "$work/raw")"
  local heading explained places unexplained
  heading=$(grep -m1 '^explained by one condition, ' "$work/raw.txt")
  explained=$(sed -n 's/^explained by one condition, the ratio 17\/12: \([0-9]*\) facts$/\1/p' "$work/raw.txt")
  places=$(grep -c '^  rect: differs: ' "$work/raw.txt")
  unexplained=$(grep '^  rect: differs: ' "$work/raw.txt" | grep -vc '(explained by the ratio 17/12, above)$')
  echo "the raw program: $heading; $(tail -n 1 "$work/raw.txt")"
  [ -n "$explained" ] && [ "$explained" -ge 20 ] && [ "$places" -ge 20 ] && [ "$unexplained" -eq 0 ] &&
    [ "$(grep -m1 -n '^explained by one condition' "$work/raw.txt" | cut -d: -f1)" -lt \
      "$(grep -m1 -n '^Form1$' "$work/raw.txt" | cut -d: -f1)" ] &&
    pass "the raw program's $places places are filed under the ratio 17/12, once, before the controls" ||
    { fail "the raw program's places under the ratio: '$heading', $places places, $unexplained not filed under it"
      sed 's/^/  /' "$work/raw.err"; }
  echo "-- the raw program's page"
  node "$here/report_page.mjs" "$out/browser-driver" "$work/raw/index.html" "$work/raw.txt" "$work/raw.png" readable |
    sed 's/^/  /'
  [ "${PIPESTATUS[0]}" -eq 0 ] && pass "the page with $(grep -c differs: "$work/raw.txt") lines of differences is readable" ||
    fail "the raw program's page (above)"
  python3 - "$work/raw/report.json" "${explained:-0}" <<'PY' && pass "report.json files the same facts under the same condition" || fail "report.json (above)"
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
groups = report["explained"]
filed = sum(1 for c in report["controls"] for f in c["facts"] if f.get("explained by") == "the ratio 17/12")
ok = (len(groups) == 1 and groups[0]["condition"] == "the ratio 17/12" and groups[0]["facts"] == int(sys.argv[2]) == filed
      and report["conditions"]["ratio"] == "17/12" and not report["conditions"]["font is the face asked for"]
      and report["identity"]["ratio"] == "17/12")
print(f"  report.json: {groups}, {filed} facts carry it, conditions ratio {report['conditions']['ratio']}")
sys.exit(0 if ok else 1)
PY

  inspect motion --start "$tree/bench/raw_form.exe" --motion 101 --steps 5
  echo "the raw program in motion: $(cat "$work/motion.err")"
  [ "$code" -eq 255 ] && [ "$(wc -l <"$work/motion.err")" -eq 1 ] && [ ! -s "$work/motion.txt" ] &&
    grep -q 'on a program that does not scale: its window is laid out as written' "$work/motion.err" &&
    pass "a motion run on the raw program at 17/12 is refused in one line" ||
    { fail "the raw program's motion run at 17/12: exit $code"; tail -n 3 "$work/motion.txt"; }
}

# The baseline at the ratio the prefix's own font values give, 12/12.
as_made() {
  inspect as-made --start "$tree/Tamarin1.exe" --report "$(win "$work/as-made")"
  [ "$code" -eq 0 ] && grep -q '^  ratio: 12/12 ' "$work/as-made.txt" && pass "Tamarin1 in the prefix as made: 12/12, exit 0" ||
    fail "Tamarin1 in the prefix as made: exit $code, $(grep -m1 '^  ratio: ' "$work/as-made.txt")"
}

wine_isolated "$TAMARIN_WINE_SETTINGS" as_made
wine_isolated "$TAMARIN_WINE_SETTINGS" without_values
wine_isolated "$TAMARIN_WINE_SETTINGS" taller_stand_in
echo "reports: $work"
[ "$failures" -eq 0 ] && echo "all checks passed" || echo "$failures checks failed"
[ "$failures" -eq 0 ]
