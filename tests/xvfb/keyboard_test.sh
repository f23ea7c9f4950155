#!/usr/bin/env bash
# Korvel in a real window from the keyboard alone: a flight typed cell by cell with Tab's
# order and Enter, saved with Ctrl+S, changed, and loaded back with Ctrl+O, which gives the
# saved screen again. The pointer rests in the corner from the start and is never moved;
# only Quit at the end takes the mouse. Every step waits for what the screen shows.
source "$(dirname "$0")/journey_lib.sh" "$@"

# The yellow cursor around the band of check point k (its outline lies on the band's edge).
cursor_band() { echo "11 $((32 * $1 + 59)) 140 31"; }
cursor_on_name() { has_colour $(cursor_band "$1") "$C_YELLOW" 100; }
window_differs() { ! window_matches "$@"; }

start_xvfb
start_korvel
wait_for_window
park

# Given the worksheet after the introduction, left with a key
wait_for_colour_fb 0 48 640 432 "$C_YELLOW" 2000 15 || fail "no introduction text"
dismiss_introduction_with_key space
wait_for_colour_fb 0 48 640 432 "$C_RED" 4000 15 || fail "no worksheet after the key"
sleep 0.3

# When Tab brings up the cursor on the departure's name, and the names and leg 1 are typed
# in Tab's order, each ended with Enter, the altimeter setting kept as it is
keys Tab
wait_until 5 "the cursor on check point 1" cursor_on_name 1
typed KSEA
keys Return
typed LAKE
keys Return
for value in 5500 270 15 48 112 110 3; do
  typed "$value"
  keys Return
done
keys minus 1 Return
typed 31
keys Return Return Return
# Then the cursor has come to the name that ends leg 2, and the leg is worked out
wait_until 10 "the cursor on check point 3" cursor_on_name 3
keys Escape
wait_until 5 "the cursor put away" lacks_colour $(cursor_band 3) "$C_YELLOW"

# When Ctrl+S saves it as FLIGHT
keys ctrl+s
wait_until 5 "file name prompt" has_colour 552 118 88 20 "$C_GREEN" 20
typed flight
keys Return
wait_until 5 '"File saved"' has_colour 552 118 88 20 "$C_CYAN" 20
wait_until 6 "file name shown" has_colour 560 176 64 16 "$C_YELLOW" 20
wait_until 6 '"File saved" gone' lacks_colour 552 118 88 20 "$C_CYAN"
# Then the pair holds the typed flight: the name, an indicated altitude of 5500 ft (leg 1,
# cell 24 of the grid) and a CAS of 112 kt
[ "$(head -c 11 "$KV_RUN/FLIGHT.cp" | tail -c 4)" = KSEA ] || fail "FLIGHT.cp lacks KSEA"
[ "$(file_bytes "$KV_RUN/FLIGHT.nvg" $((7 + 4 * 24)) 4)" = "0 224 171 69" ] ||
  fail "FLIGHT.nvg lacks the altitude 5500"
[ "$(file_bytes "$KV_RUN/FLIGHT.nvg" $((7 + 4 * 44)) 4)" = "0 0 224 66" ] ||
  fail "FLIGHT.nvg lacks the CAS 112"
fb_image "$KV_TMP/saved.png"

# When the name of check point 3 is typed over and the worksheet loaded back with Ctrl+O
keys Tab
wait_until 5 "the cursor back on check point 3" cursor_on_name 3
typed X
keys Return Escape
wait_until 5 "a changed worksheet" window_differs "$KV_TMP/saved.png" "620,466,639,479"
keys ctrl+o
wait_until 5 "file name prompt for Load" has_colour 552 118 88 20 "$C_GREEN" 20
keys Return
# Then the screen is the saved one again
wait_until 10 "the saved worksheet again" window_matches "$KV_TMP/saved.png" "620,466,639,479"

click_both_fb 592 448
wait_for_pixel_fb 600 210 "$C_GREY" 5
key x
wait_exit 5 || fail "still running after Quit and a key"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "keyboard test passed"
