#!/usr/bin/env bash
# Tamarin1 under a real window manager (openbox; TAMARIN_WINDOW_MANAGER names another
# command), on a virtual display of its own, in a managed variant of the tree's prefix
# (scripts/wine-prefix.sh): the window is the manager's (in its client list, a child
# of its frame, not override-redirect) with the Win32 facts of the frame test; the
# inspector finds no difference and says it closed through the system command, and
# still fails a program that does not end; the manager's close ends the program with
# 0; of two programs started side by side in one prefix, each as run.sh starts it,
# closing one leaves the other running and answering. Without a window manager it
# fails at the first step.
#   under_window_manager.sh BUILD_FOLDER i686|x86_64 TREE
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BUILD_FOLDER i686|x86_64 TREE" >&2; exit 2; }
out=$1 arch=$2 tree=$3
root=$(cd "$(dirname "$0")/../../.." && pwd)
source "$root/scripts/wine-env.sh"
x86_32_probe --quiet
failures=0
pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
TAMARIN_STARTED=
trap wine_env_stop EXIT

wine_display_start || exit 1
manager=${TAMARIN_WINDOW_MANAGER:-openbox}
command -v "${manager%% *}" >/dev/null ||
  { echo "FAIL no window manager: '${manager%% *}' is not installed (scripts/setup.sh installs openbox)"; exit 1; }
log=$(mktemp)
$manager >"$log" 2>&1 &
TAMARIN_STARTED=$!
name=
for _ in $(seq 100); do
  name=$(wine_window_manager) && break
  sleep 0.1
done
if [ -z "$name" ]; then
  echo "FAIL no window manager runs on $DISPLAY 10 s after '$manager' was started (none sets _NET_SUPPORTING_WM_CHECK); its output:"
  sed 's/^/  /' "$log"
  exit 1
fi
echo "window manager on $DISPLAY: $name ($manager)"
wine_env_init "$out" "$arch" managed || exit 1
[ "$TAMARIN_WINE_MANAGED" = Y ] || { echo "FAIL the prefix $WINEPREFIX is not managed"; exit 1; }
wine_server_start
root_id=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')

client_list() { xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'; }
# The X windows titled Form1 that the manager lists, one id a line (as xprop writes it).
managed_forms() {
  local id
  for id in $(client_list); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = Form1 ] && echo "$id"
  done
}
# Waits until the manager lists a Form1 that is not among those given; prints its id.
new_managed_form() {  # ids already there...
  local id
  for _ in $(seq 200); do
    for id in $(managed_forms); do
      [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Waits up to 10 s for a process of this shell to end; sets result to "code N", or to
# "still running".
ended() {  # pid
  result="still running"
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; result="code $?"; return; }
    sleep 0.1
  done
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# One program: managed, with the frame test's facts, closed by the manager.
wine_run "$arch" "$tree/Tamarin1.exe" &
app=$!
TAMARIN_STARTED+=" $app"
if ! window=$(new_managed_form); then
  shown=$(xdotool search --name '^Form1$' 2>/dev/null | head -n 1)
  fail "the window is in the manager's client list (_NET_CLIENT_LIST: $(client_list | tr '\n' ' '); an X window Form1: ${shown:-none})"
  exit 1
fi
pass "the window is in the manager's client list ($window)"
info=$(xwininfo -all -id "$window" 2>&1)
grep -q 'Override Redirect State: no' <<<"$info" && pass "its X window is not override-redirect" ||
  fail "its X window is not override-redirect: $(grep 'Override Redirect' <<<"$info")"
parent=$(sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
[ -n "$parent" ] && [ "$parent" != "$root_id" ] && pass "its X window is a child of the manager's frame ($parent)" ||
  fail "its X window is a child of the manager's frame, not of the root $root_id: parent ${parent:-unread}"
facts=$(wine_run "$arch" "$tree/tests/win/desktop/managed_window_test.exe" 2>&1) &&
  pass "the window facts of the frame test (212,114 618x491, the client area from the frame)" ||
  { fail "the window facts of the frame test:"; sed 's/^/  /' <<<"$facts"; }
wmctrl -i -c "$window" && pass "wmctrl -c is taken" || fail "wmctrl -c is taken (exit code $?)"
ended "$app"
[ "$result" = "code 0" ] && pass "the manager's close ends the program with exit code 0" ||
  fail "the manager's close ends the program with exit code 0: $result"

# The inspector, on the program and on a variant that does not end.
inspector="$tree/tamarin-inspect.exe"
report=$(wine_run "$arch" "$inspector" --start "$(windows_path "$tree/Tamarin1.exe")" 2>&1)
code=$?
last=$(grep ' facts: ' <<<"$report" | tail -n 1 | tr -d '\r')
way=$(grep -A1 '^Program' <<<"$report" | tail -n 1 | tr -d '\r')
if [ $code -eq 0 ] && [[ "$last" == *" 0 differ,"* ]] && [[ "$way" == *"through the system command SC_CLOSE"* ]]; then
  pass "the inspector: $last; $way"
else
  fail "the inspector reports 0 differences and closes through SC_CLOSE (exit code $code):"
  sed 's/^/  /' <<<"$report"
fi
report=$(wine_run "$arch" "$inspector" --start "$(windows_path "$tree/tests/win/desktop/stays_open/Tamarin1.exe")" 2>&1)
code=$?
line=$(grep 'exit code after the close box' <<<"$report" | tr -d '\r')
expected='exit code after the close box: differs: expected "0", got "still running 10 s after it was closed through the system command SC_CLOSE'
if [ $code -eq 1 ] && [[ "$line" == *"$expected"* ]]; then
  pass "the inspector fails a program that does not end:$line"
else
  fail "the inspector fails a program that does not end (exit code $code, 1 due; a line with: $expected):"
  sed 's/^/  /' <<<"$report"
fi

# Side by side: each program in a shell of its own that signs in to the prefix's
# server and out again, as run.sh does; this script has signed out first.
wine_server_stop
side_by_side() { wine_server_start; wine_run "$arch" "$tree/Tamarin1.exe"; local code=$?; wine_server_stop; exit $code; }
side_by_side &
first=$!
TAMARIN_STARTED+=" $first"
first_window=$(new_managed_form) || fail "the first of two programs shows a managed window"
side_by_side &
second=$!
TAMARIN_STARTED+=" $second"
second_window=$(new_managed_form "$first_window") || fail "the second of two programs shows a managed window"
if [ -n "$first_window" ] && [ -n "$second_window" ]; then
  wmctrl -i -c "$second_window"
  ended "$second"
  [ "$result" = "code 0" ] && pass "the second program, closed first, ends with 0" ||
    fail "the second program, closed first, ends with 0: $result"
  sleep 1
  if kill -0 "$first" 2>/dev/null && managed_forms | grep -qx "$first_window"; then
    pass "the first program runs on, its window managed"
  else
    ended "$first"
    fail "the first program runs on after the second was closed: $result"
  fi
  wmctrl -i -c "$first_window"
  ended "$first"
  [ "$result" = "code 0" ] && pass "the first program answers its close and ends with 0" ||
    fail "the first program answers its close and ends with 0: $result"
fi

rm -f "$log"
[ $failures -eq 0 ] && echo "under_window_manager: all checks pass" || echo "under_window_manager: $failures check(s) failed"
[ $failures -eq 0 ]
