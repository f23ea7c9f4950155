#!/usr/bin/env bash
# Korvel in a real window: a right click alone on the ground speed of leg 2 of the sample
# worksheet opens the page of its working, which is exactly the reference image
# tests/golden/working_page.png (the worksheet's own figures: TAS 112, GS 126); a key gives
# back the worksheet as it was. Every step waits for what the screen shows.
source "$(dirname "$0")/journey_lib.sh" "$@"

cp "$KV_SOURCE/tests/batch_data/SAMPLE.cp" "$KV_SOURCE/tests/batch_data/SAMPLE.nvg" "$KV_RUN/"
printf ' 2 \r\n' >"$KV_RUN/actyp.nav"
start_xvfb
start_korvel SAMPLE
wait_for_window

# Given the sample worksheet loaded after the introduction
wait_for_colour_fb 0 48 640 432 "$C_YELLOW" 2000 15 || fail "no introduction text"
park
dismiss_introduction_with_key space
wait_for_colour_fb 0 48 640 432 "$C_RED" 4000 15 || fail "no worksheet after the key"
move_cell "$COL_TAS" "$(leg_lower 1)"
wait_until 5 "label of the TAS of leg 1" has_colour 552 80 88 16 "$C_WHITE"
wait_main_loop 5 "main loop on the loaded worksheet"
fb_image "$KV_TMP/before.png"

# When the right button alone clicks the ground speed of leg 2
click_cell "$COL_ALTSET" "$(leg_upper 2)" 3
wait_until 5 "the working page" lacks_colour 152 100 398 360 "$C_RED"
# Then the page is the reference image; only the arrow over the ground speed is left out
arrow="$(($(cell_x "$COL_ALTSET") - 1)),$(($(cell_y "$(leg_upper 2)") - 1)),$(($(cell_x "$COL_ALTSET") + 12)),$(($(cell_y "$(leg_upper 2)") + 18))"
wait_until 5 "the whole page drawn" window_matches "$KV_SOURCE/tests/golden/working_page.png" "$arrow"

# When a key is typed, the worksheet comes back exactly as it was (the status label, which
# follows the pointer, and the parked arrow aside)
keys space
wait_until 5 "the worksheet again" has_colour 152 100 398 360 "$C_RED" 100
wait_main_loop 5 "main loop after the page"
fb_image "$KV_TMP/after.png"
expect_same_fb "$KV_TMP/after.png" "$KV_TMP/before.png" "worksheet after the page" \
  "552,80,639,95" "620,466,639,479"

click_both_fb 592 448
wait_for_pixel_fb 600 210 "$C_GREY" 5
key x
wait_exit 5 || fail "still running after Quit and a key"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "working page test passed"
