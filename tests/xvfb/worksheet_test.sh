#!/usr/bin/env bash
# Korvel in a real window: after the introduction, the window shows exactly the fresh
# worksheet of the reference image tests/golden/worksheet_fresh.png (text window rows
# 48..479; the title band above is the title test's), through the window's colours. Every
# step waits for what the screen shows, never for a fixed time.
source "$(dirname "$0")/journey_lib.sh" "$@"

# No aircraft type in the type file, as in the reference image.
printf '0\r\n' >"$KV_RUN/actyp.nav"
start_xvfb
start_korvel
wait_for_window

# Given the introduction faded in, with the pointer parked in the bottom right corner
wait_for_colour_fb 0 48 640 432 "$C_YELLOW" 2000 15 || fail "no introduction text"
move_fb 630 474
# When a key ends it and the worksheet has been drawn: the main loop runs (it names the
# cell under the pointer), and the label is blank again with the pointer back in the corner
dismiss_introduction_with_key space
wait_for_colour_fb 0 48 640 432 "$C_RED" 4000 15 || fail "no worksheet after the key"
move_cell "$COL_TAS" "$(leg_lower 1)"
wait_until 5 "label of the TAS of leg 1" has_colour 552 80 88 16 "$C_WHITE"
move_fb 630 474
wait_until 5 "blank label with the pointer in the corner" lacks_colour 552 80 88 16 "$C_WHITE"

# Then the picture, brought back to framebuffer pixels, is the reference image; the
# corner with the pointer arrow and the status field (whose label follows the pointer)
# are left out of both
shot=$(screenshot)
picture="$KV_TMP/picture.png"
convert "$shot" -crop "$((640 * KV_SCALE))x$((480 * KV_SCALE))+$((KV_WX + KV_OX))+$((KV_WY + KV_OY))" \
  +repage -sample 640x480\! "$picture"
# Both images cut to rows 48..479, so the masks below are 48 rows higher than on screen:
# the pointer corner x 620..639, y 466..479 and the status field x 552..639, y 80..95.
mask=(-fill black -draw "rectangle 620,418 639,431" -draw "rectangle 552,32 639,47")
convert "$picture" -crop 640x432+0+48 +repage "${mask[@]}" "$KV_TMP/actual.png" ||
  fail "cannot cut the picture"
convert "$KV_SOURCE/tests/golden/worksheet_fresh.png" -crop 640x432+0+48 +repage "${mask[@]}" \
  "$KV_TMP/expected.png" || fail "cannot cut the reference image"
differ=$(compare -metric AE "$KV_TMP/expected.png" "$KV_TMP/actual.png" null: 2>&1 || true)
[ "$differ" = "0" ] || {
  cp "$KV_TMP/actual.png" "$KV_BUILD/worksheet_window.actual.png"
  fail "$differ pixels differ from the reference; picture in $KV_BUILD/worksheet_window.actual.png"
}

# Quit (both buttons on its box) ends the run cleanly through the farewell.
click_both_fb 592 448
wait_for_pixel_fb 600 210 "$C_GREY" 5
key x
wait_exit 5 || fail "still running after Quit and a key"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "worksheet test passed"
