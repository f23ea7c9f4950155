#!/usr/bin/env bash
# Korvel in a real window: a flight typed step by step (values from the keyboard, a copy-down
# with Alt+A, Calc off, the next aircraft type), then undone with Ctrl+Z step by step to the
# fresh worksheet and redone with Ctrl+Y to the end; after each undo and redo the window shows
# exactly what it showed after that step. Every step waits for what the screen shows.
source "$(dirname "$0")/journey_lib.sh" "$@"

readonly MASK_STATUS="552,48,639,199" MASK_PARKED="620,466,639,479"

# The window's picture once it has stopped changing, into $1.
settled_image() {
  local out=$1 i
  fb_image "$out"
  for i in $(seq 30); do
    sleep 0.3
    fb_image "$KV_TMP/again.png"
    [ "$(fb_difference "$out" "$KV_TMP/again.png")" = 0 ] && return 0
    cp "$KV_TMP/again.png" "$out"
  done
  fail "the window does not settle"
}
window_differs() { ! window_matches "$@"; }

printf '1\r\n' >"$KV_RUN/actyp.nav"
start_xvfb
start_korvel
wait_for_window
wait_for_colour_fb 0 48 640 432 "$C_YELLOW" 2000 15 || fail "no introduction text"
park
dismiss_introduction_with_key space
wait_for_colour_fb 0 48 640 432 "$C_RED" 4000 15 || fail "no worksheet after the key"
wait_main_loop 5 "main loop on the fresh worksheet"
settled_image "$KV_TMP/step0.png"

# Given five steps, each looked at once the window has settled
step() {
  local n=$1
  shift
  "$@"
  wait_until 10 "step $n on the screen" window_differs "$KV_TMP/step$((n - 1)).png" "$MASK_STATUS" "$MASK_PARKED"
  settled_image "$KV_TMP/step$n.png"
}
type_altitude() { keys Tab Tab Tab; typed 5500; keys Return Escape; }
type_wind() { keys Tab; typed 270; keys Return Escape; }
copy_course() { edit_cell "$COL_TC" "$(leg_upper 1)" 90 alt+a; }
calc_off() { click_command "$ROW_CALC"; wait_main_loop; }
next_type() { click_command "$ROW_TYPE"; wait_main_loop; }
step 1 type_altitude
step 2 type_wind
step 3 copy_course
step 4 calc_off
step 5 next_type

# When Ctrl+Z is typed five times, then each undo gives back the screen before its step
for n in 4 3 2 1 0; do
  keys ctrl+z
  wait_until 10 "undone to step $n" window_matches "$KV_TMP/step$n.png" "$MASK_STATUS" "$MASK_PARKED"
done
# And Ctrl+Y takes the steps again, one by one, up to the end
for n in 1 2 3 4 5; do
  keys ctrl+y
  wait_until 10 "redone to step $n" window_matches "$KV_TMP/step$n.png" "$MASK_STATUS" "$MASK_PARKED"
done
[ "$(tr -d ' \r\n' <"$KV_RUN/actyp.nav")" = 2 ] || fail "the type redone is not in actyp.nav"

click_both_fb 592 448
wait_for_pixel_fb 600 210 "$C_GREY" 5
key x
wait_exit 5 || fail "still running after Quit and a key"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "undo test passed"
