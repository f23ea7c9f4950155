#!/usr/bin/env bash
# Korvel in a real window, used as a pilot would: leave the introduction with a click, click
# the TAS of leg 1, type 120 and Enter and see the leg recalculated, type a check point
# name, then both buttons on Quit bring the farewell and a key ends the program. Every step
# waits for what the screen shows, never for a fixed time.
source "$(dirname "$0")/journey_lib.sh" "$@"

readonly GREY=515151     # attribute 0, the background
readonly BOXES=008E65    # attribute 7, the face of the command boxes

# A digest of the framebuffer rectangle (x, y, width, height) as shown in screenshot $5.
region_hash() {
  local s
  read -r -a s <<<"$(fb_to_screen "$1" "$2")"
  local x=$((s[0] - KV_SCALE / 2)) y=$((s[1] - KV_SCALE / 2))
  convert "$5" -crop "$(($3 * KV_SCALE))x$(($4 * KV_SCALE))+$x+$y" +repage rgb:- | md5sum |
    cut -d' ' -f1
}

start_xvfb
start_korvel
wait_for_window
wait_for_pixel_fb 635 30 "$GREY" 5

# Given the introduction, a click on an empty spot ends it once it has faded in; clicks are
# not queued, so clicking until the worksheet shows is safe.
for i in $(seq 30); do
  [ "$(pixel_at_fb 600 210)" = "$BOXES" ] && break
  click_fb 30 472
  sleep 0.5
done
wait_for_pixel_fb 600 210 "$BOXES" 5
# The worksheet is whole once the main loop runs: it names the TAS cell under the pointer,
# and blanks the label again when the pointer is parked off every item.
move_cell "$COL_TAS" "$(leg_lower 1)"
wait_until 5 "label of the TAS of leg 1" has_colour 552 80 88 16 "$C_WHITE"
wait_main_loop 5 "main loop on the fresh worksheet"
before=$(screenshot "$KV_TMP/before.png")

# When the TAS of leg 1 is clicked and 120 typed and entered (the pointer parked after)
edit_cell "$COL_TAS" "$(leg_lower 1)" 120
after=$(screenshot "$KV_TMP/after.png")

# Then the TAS shows the new value, and the leg's CAS was worked out from it
[ "$(region_hash 262 124 28 14 "$before")" != "$(region_hash 262 124 28 14 "$after")" ] ||
  fail "the TAS of leg 1 did not change on the screen"
[ "$(region_hash 262 108 28 14 "$before")" != "$(region_hash 262 108 28 14 "$after")" ] ||
  fail "the CAS of leg 1 was not recalculated"
# and the values of leg 2 are untouched
[ "$(region_hash 262 140 28 30 "$before")" = "$(region_hash 262 140 28 30 "$after")" ] ||
  fail "leg 2 changed"

# When check point 1 is clicked and a name typed and entered
edit_name 1 KSEA
named=$(screenshot "$KV_TMP/named.png")
# Then the name band shows it
[ "$(region_hash 12 90 138 30 "$after")" != "$(region_hash 12 90 138 30 "$named")" ] ||
  fail "the name of check point 1 did not appear"

# When both buttons are pressed on Quit, the farewell replaces the worksheet
click_both_fb 592 448
wait_for_pixel_fb 600 210 "$GREY" 5
korvel_running || fail "the program ended before the farewell waited for a key"

# And a key then ends the program cleanly
key x
wait_exit 2 || fail "still running 2 s after the key at the farewell"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "worksheet test passed"
