#!/usr/bin/env bash
# Closing the window ends Korvel at once and cleanly, whatever it is waiting for.
source "$(dirname "$0")/lib.sh" "$@"

start_xvfb
start_korvel
wait_for_window
# Close during the fade (a busy wait on the clock), and in a second run while it waits for
# input.
close_window
wait_exit 1 || fail "still running 1 s after the window was closed during the fade"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS after closing during the fade"

start_korvel
wait_for_window
wait_for_pixel_fb 635 30 515151 5
sleep 0.5
close_window
wait_exit 1 || fail "still running 1 s after the window was closed"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "close test passed"
