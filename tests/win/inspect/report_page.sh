#!/usr/bin/env bash
# The inspector's page (--report DIR) in a real browser, and the baseline (--baseline):
# the raw program's page shows every picture, one row per control and every differing
# fact; a second run against the first's report.json finds nothing new and exits 0;
# Tamarin1 against the raw program's report has the raw program's differences gone;
# Tamarin1 with a control moved, against Tamarin1's report, has exactly that fact new
# (exit 1), drawn where it must be and where it is; a baseline that is not a report of
# a known schema ends the run with 255 and one line. Fails where the browser or its
# driver is missing (scripts/setup.sh installs both).
#   report_page.sh BUILD_FOLDER i686|x86_64 TREE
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

driver=$out/browser-driver
command -v chromium >/dev/null || { echo "FAIL no browser: chromium is not installed (scripts/setup.sh installs it)"; exit 1; }
[ -f "$driver/node_modules/playwright-core/package.json" ] ||
  { echo "FAIL no browser driver: $driver/node_modules/playwright-core is missing (scripts/setup.sh installs it)"; exit 1; }
wine_env_init "$out" "$arch" || exit 1
trap wine_env_stop EXIT
work=$out/artifacts/report-page-$arch
rm -rf "$work"
mkdir -p "$work"

# Runs the inspector on a display and in a prefix variant of its own; its text report goes to
# NAME.txt, its errors to NAME.err, its folder to NAME/; sets code.
inspect() {  # name, inspector arguments...
  local name=$1; shift
  wine_isolated "$TAMARIN_WINE_SETTINGS" wine_run "$arch" "$tree/tamarin-inspect.exe" "$@" >"$work/$name.txt" 2>"$work/$name.err"
  code=$?
  sed -i 's/\r$//' "$work/$name.txt" "$work/$name.err"
}
# Checks the page of a run in the browser (report_page.mjs); its screenshot beside it.
page() {  # name, check...
  local name=$1; shift
  echo "-- the page of $name"
  node "$here/report_page.mjs" "$driver" "$work/$name/index.html" "$work/$name.txt" "$work/$name.png" "$@" |
    sed 's/^/  /'
  [ "${PIPESTATUS[0]}" -eq 0 ] && pass "the page of $name as a reader sees it" || fail "the page of $name (above)"
}
last_line() { tail -n 1 "$work/$1.txt"; }
new_lines() { grep -c '\[new' "$work/$1.txt"; }

inspect raw --start "$tree/bench/raw_form.exe" --report "$work/raw"
summary=$(last_line raw)
echo "raw program: $summary"
[ "$code" -gt 0 ] && [ "$code" -lt 255 ] && [[ "$summary" == *"exit code $code" ]] &&
  pass "the raw program differs (exit $code, as its summary says)" ||
  { fail "the raw program's run: exit $code, summary '$summary'"; sed 's/^/  /' "$work/raw.err"; }
for file in index.html report.json 01-window.png; do
  [ -s "$work/raw/$file" ] && pass "raw/$file written" || fail "raw/$file missing"
done
page raw plain

inspect raw-again --start "$tree/bench/raw_form.exe" --report "$work/raw-again" --baseline "$work/raw/report.json"
summary=$(grep '^against the baseline ' "$work/raw-again.txt")
echo "raw program again: $summary; $(last_line raw-again)"
[ "$code" -eq 0 ] && [[ "$summary" == *": 0 new, "* ]] && [ "$(new_lines raw-again)" -eq 0 ] &&
  pass "against its own report the raw program has nothing new and exits 0" ||
  { fail "against its own report: exit $code, '$summary'"; grep '\[new' "$work/raw-again.txt" | head; sed 's/^/  /' "$work/raw-again.err"; }
page raw-again no-new

# Tamarin1 against the raw program's report: what only the raw program does is gone.
raw_differ=$(last_line raw | sed -n 's/.* \([0-9]*\) differ, .*/\1/p')
inspect tamarin --start "$tree/Tamarin1.exe" --report "$work/tamarin" --baseline "$work/raw/report.json"
summary=$(grep '^against the baseline ' "$work/tamarin.txt")
echo "Tamarin1 against the raw program: $summary; $(last_line tamarin)"
[ "$code" -eq 0 ] && [[ "$summary" == *": 0 new, "*" still there, $raw_differ gone, 0 not read" ]] &&
  [ "$(grep -c '\[gone; the baseline had differs: ' "$work/tamarin.txt")" -eq "$raw_differ" ] &&
  pass "against the raw program's report Tamarin1 has nothing new, and the raw program's $raw_differ differences are gone" ||
  { fail "Tamarin1 against the raw program: exit $code, '$summary' (the raw program differs in '$raw_differ')"
    sed 's/^/  /' "$work/tamarin.err"; }
inspect moved --start "$tree/tests/win/inspect/control_moved/Tamarin1.exe" --report "$work/moved" \
  --baseline "$work/tamarin/report.json"
echo "Tamarin1 with Memo1 moved: $(grep '^against the baseline ' "$work/moved.txt"); $(last_line moved)"
fresh=$(grep '\[new' "$work/moved.txt")
[ "$code" -eq 1 ] && [ "$(new_lines moved)" -eq 1 ] && [[ "$fresh" == "  rect: differs: "* ]] &&
  [ "$(grep -B100 '\[new' "$work/moved.txt" | grep -v '^ ' | grep . | tail -n 1)" = Memo1 ] &&
  pass "the moved control is the one new difference (exit 1): Memo1 $fresh" ||
  { fail "with Memo1 moved: exit $code, new: '$fresh'"; sed 's/^/  /' "$work/moved.err"; }
page moved new Memo1 rect

# A motion baseline of another seed: refused in one line with 255 (it once marked the
# other seed's differences "still there" by step and controls alone).
inspect seed101 --start "$tree/Tamarin1.exe" --motion 101 --steps 3 --report "$work/seed101"
[ "$code" -lt 255 ] && [ -s "$work/seed101/report.json" ] && pass "a motion run of seed 101 wrote its report.json" ||
  { fail "the motion run of seed 101: exit $code"; sed 's/^/  /' "$work/seed101.err"; }
inspect seed202 --start "$tree/Tamarin1.exe" --motion 202 --steps 3 --baseline "$work/seed101/report.json"
echo "seed 202 against the baseline of seed 101: exit $code: $(cat "$work/seed202.err")"
[ "$code" -eq 255 ] && [ "$(wc -l <"$work/seed202.err")" -eq 1 ] && [ ! -s "$work/seed202.txt" ] &&
  grep -q "is of another run: its seed 101, this run's 202" "$work/seed202.err" &&
  pass "a baseline of seed 101 is refused for seed 202" ||
  { fail "seed 202 against seed 101's baseline: exit $code"; tail -n 2 "$work/seed202.txt"; }

# Baselines that cannot be used: one line, exit 255, before any program starts.
echo '{"schema": "another report 7", "controls": []}' >"$work/other-schema.json"
for baseline in "$work/raw/index.html" "$work/other-schema.json" "$work/no-such-report.json"; do
  inspect refused --start "$tree/bench/raw_form.exe" --baseline "$baseline"
  lines=$(wc -l <"$work/refused.err")
  [ "$code" -eq 255 ] && [ "$lines" -eq 1 ] && [ ! -s "$work/refused.txt" ] &&
    pass "refused $(basename "$baseline"): $(cat "$work/refused.err")" ||
    { fail "the baseline $(basename "$baseline"): exit $code, $lines lines:"; sed 's/^/  /' "$work/refused.err"; }
done

echo "pictures of the pages: $work/raw.png $work/raw-again.png $work/moved.png"
[ "$failures" -eq 0 ] && echo "all checks passed" || echo "$failures checks failed"
[ "$failures" -eq 0 ]
