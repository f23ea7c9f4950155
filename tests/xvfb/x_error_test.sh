#!/usr/bin/env bash
# SDL wakes its event wait with a message sent to the window over a second X connection;
# at Quit the window can be destroyed before the server takes that message, and Xlib then
# ended the program with status 1 and an "X Error of failed request" after a clean Quit.
# The program's handler lets that one error pass and still ends the program on any other.
source "$(dirname "$0")/lib.sh" "$@"

driver="$KV_BUILD/tests/korvel_x_error_driver"
start_xvfb

run() { "$driver" "$1" >"$KV_TMP/out" 2>"$KV_TMP/err"; }

# The race as it happens, under Xlib's own handler: the fault this guards against.
if run unguarded; then fail "the stale message did not end an unguarded program"; fi
grep -q "BadWindow" "$KV_TMP/err" || fail "no BadWindow report: $(cat "$KV_TMP/err")"

run stale || fail "the stale message ended the program: $(cat "$KV_TMP/err")"
grep -qx survived "$KV_TMP/out" || fail "the program did not go on"
[ ! -s "$KV_TMP/err" ] || fail "a report for the stale message: $(cat "$KV_TMP/err")"

status=0
run other || status=$?
[ "$status" -eq 3 ] || fail "another X error gave status $status, not 3 (an internal failure)"
grep -qx survived "$KV_TMP/out" && fail "the program went on after another X error"
grep -q "^korvel: X error: BadWindow" "$KV_TMP/err" || fail "no report line: $(cat "$KV_TMP/err")"
log "x error test passed"
