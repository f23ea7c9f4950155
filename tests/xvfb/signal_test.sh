#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end Korvel within a second whatever it is doing: during the
# fade, waiting on the worksheet, in the number editor, while printing, and before its
# window shows under a window manager that never maps it; each ends as closing the window
# does, with status 0. A window that never shows ends Korvel after 10 s with one line on
# standard error and status 2, as a window that cannot start does.
source "$(dirname "$0")/journey_lib.sh" "$@"

start_xvfb

# Sends signal $1 and expects Korvel gone within a second, with status 0.
stops_on() {
  kill -"$1" "$KV_PID"
  wait_exit 1 || fail "still running 1 s after SIG$1 ($2)"
  [ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS after SIG$1 ($2)"
  log "SIG$1 $2: ended"
}

start_korvel
wait_for_window
stops_on TERM "during the fade"

start_korvel
wait_for_window
wait_for_pixel_fb 635 30 515151 5
sleep 0.3
key Return  # past the introduction
sleep 0.5
stops_on INT "on the worksheet"

start_korvel
wait_for_window
wait_for_pixel_fb 635 30 515151 5
key Return
sleep 0.5
click_cell "$COL_INDALT" "$(leg_upper 1)"
sleep 0.5
stops_on HUP "in the number editor"

start_korvel
wait_for_window
wait_for_pixel_fb 635 30 515151 5
key Return
sleep 0.5
click_cell "$COL_CMD" "$ROW_PRINT"
stops_on TERM "while printing"

# A window manager that never maps the window.
cc -O1 -o "$KV_TMP/never_map_wm" "$KV_SOURCE/tests/xvfb/never_map_wm.c" -lX11 ||
  fail "cannot build never_map_wm"
"$KV_TMP/never_map_wm" >"$KV_TMP/wm.out" &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; stop_all' EXIT
for _ in $(seq 100); do grep -q ready "$KV_TMP/wm.out" && break; sleep 0.05; done
start_korvel
sleep 2
korvel_running || fail "korvel ended before the signal, unmapped"
stops_on TERM "before its window was mapped"

start_korvel
started=$(date +%s)
wait_exit 15 || fail "still running 15 s after starting with a window that never shows"
took=$(($(date +%s) - started))
[ "$KV_STATUS" -eq 2 ] || fail "exit status $KV_STATUS for a window that never showed"
[ "$took" -ge 9 ] || fail "gave up on the window after only $took s"
[ "$(wc -l <"$KV_TMP/korvel.err")" -eq 1 ] && grep -q "not shown within 10 seconds" "$KV_TMP/korvel.err" ||
  fail "standard error was: $(cat "$KV_TMP/korvel.err")"
log "signal test passed"
