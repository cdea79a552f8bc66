#!/usr/bin/env bash
# The matrix verifies each setting before its verdict (scripts/inspect-matrix.sh,
# scripts/matrix_page.py):
#  - a window manager that never starts (here one that ends at once) makes the
#    setting's row "could not be set up: ..." and no row of results, and counts in the
#    exit code; the page escapes the manager's name as the report page escapes text;
#  - runs whose report.json read other pixels per inch than the setting's (a fixture
#    folder) make the row "could not be set up: ... read 96 pixels per inch, not the
#    120 set".
#   matrix_setup.sh BUILD_FOLDER i686|x86_64
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_FOLDER i686|x86_64" >&2; exit 2; }
out=$1 arch=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
failures=0
pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
work=$out/artifacts/matrix-setup-$arch
rm -rf "$work"
mkdir -p "$work"

TAMARIN_BUILD=$out "$root/scripts/inspect-matrix.sh" "$arch" --built --only window-manager --manager 'true <no manager>' \
  >"$work/matrix.txt" 2>"$work/matrix.err"
code=$?
page=$out/artifacts/matrix-$arch/index.html
row=$(grep '^a window manager' "$work/matrix.txt")
echo "exit $code: $row"
[ "$code" -eq 1 ] && [[ "$row" == *"could not be set up: the window manager (true <no manager>) ended with exit code 0 without announcing itself"* ]] &&
  [[ "$row" != *"exit "[0-9]* ]] && pass "a manager that never starts is a row \"could not be set up\", counted" ||
  { fail "the matrix with a manager that never starts: exit $code"; sed 's/^/  /' "$work/matrix.txt" "$work/matrix.err"; }
grep -q '<td colspan="3" class="not-set-up">could not be set up: the window manager (true &lt;no manager&gt;) ended' "$page" &&
  ! grep -q 'class="clean"\|class="differs"' "$page" && pass "the page has that row, escaped, and no results" ||
  { fail "the page's row"; grep -o '<tr data-setting.*</tr>' "$page" | sed 's/^/  /'; }

# A folder as the matrix leaves it: a setting of 120 pixels per inch whose runs read 96.
fixture=$work/fixture
mkdir -p "$fixture"
printf 'dpi120\t120 pixels per inch\t120\tunmanaged\t-\n' >"$fixture/plan.tsv"
for mode in at-rest behaviour motion; do
  mkdir -p "$fixture/dpi120-$mode"
  echo 0 >"$fixture/dpi120-$mode.code"
  echo '282 facts: 281 ok, 0 differ, 1 unreadable; exit code 0' >"$fixture/dpi120-$mode.txt"
  echo '{"conditions": {"pixels per inch": 96, "frame drawn by": "the platform (the window paints its caption)", "screen size": "1280x1024"}}' \
    >"$fixture/dpi120-$mode/report.json"
done
python3 "$root/scripts/matrix_page.py" "$fixture" "$arch" 100 1 >"$work/fixture.txt"
code=$?
row=$(grep '^120 pixels per inch' "$work/fixture.txt")
echo "exit $code: $row"
[ "$code" -eq 1 ] && [[ "$row" == *"could not be set up: the at rest run read 96 pixels per inch, not the 120 set" ]] &&
  pass "runs that read other pixels per inch than set are no results of that setting" ||
  { fail "the fixture: exit $code"; sed 's/^/  /' "$work/fixture.txt"; }

[ "$failures" -eq 0 ] && echo "all checks passed" || echo "$failures checks failed"
[ "$failures" -eq 0 ]
