#!/usr/bin/env bash
# Korvel in a real window: after the introduction, the window shows exactly the fresh
# worksheet of the reference image tests/golden/worksheet_fresh.png (text window rows
# 48..479; the title band above is the title test's), through the window's colours.
source "$(dirname "$0")/lib.sh" "$@"

readonly YELLOW=FFFF00  # attribute 14 at the end of the introduction's fade-in
readonly RED=CB0000     # attribute 4, the grid

# No aircraft type in the type file, as in the reference image.
printf '0\r\n' >"$KV_RUN/actyp.nav"
start_xvfb
start_korvel
wait_for_window

# Given the introduction faded in, with the pointer parked in the bottom right corner
wait_for_colour_fb 0 48 640 432 "$YELLOW" 2000 15 || fail "no introduction text"
move_fb 630 474
sleep 0.3
# When a key ends it and the worksheet has been drawn
key space
wait_for_colour_fb 0 48 640 432 "$RED" 4000 15 || fail "no worksheet after the key"
sleep 1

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
sleep 3
key x
wait_exit 5 || fail "still running after Quit and a key"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "worksheet test passed"
