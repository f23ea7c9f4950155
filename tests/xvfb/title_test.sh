#!/usr/bin/env bash
# Korvel in a real window: the title band appears and the background fades to grey; after
# a click the pointer arrow is drawn where it was clicked and the band stays; a key or the
# window's close button then ends the program cleanly.
source "$(dirname "$0")/lib.sh" "$@"

readonly GREEN=55FF55   # attribute 10, the band's lines
readonly GREY=515151    # attribute 0 after the fade: levels 20, 20, 20
readonly WHITE=FFFFFF   # the arrow's fill

check_band() {
  local shot=$1 x y got
  for x in 0 320 639; do
    for y in 46 47; do
      got=$(pixel_at_fb "$x" "$y" "$shot")
      [ "$got" = "$GREEN" ] || fail "band pixel ($x, $y) is $got, not $GREEN"
    done
  done
  for xy in "635 30" "380 40" "300 2"; do
    got=$(pixel_at_fb $xy "$shot")
    [ "$got" = "$GREY" ] || fail "background pixel ($xy) is $got, not $GREY"
  done
}

start_xvfb
start_korvel
wait_for_window
[ "$KV_SCALE" -eq 2 ] || fail "scale $KV_SCALE on a 1280x1024 screen, not 2"

# Given the title, when the fade has ended, then band and grey background are shown.
wait_for_pixel_fb 635 30 "$GREY" 5
check_band "$(screenshot)"

# When the user clicks, the program goes on; the pointer shows at the click, over the
# picture, and the title band stays.
click_fb 320 300
wait_for_pixel_fb 321 303 "$WHITE" 5
check_band "$(screenshot)"

# A key ends the farewell; once the worksheet is there a key does nothing, and the window's
# close button ends the program instead. Either way the end is clean and at once.
sleep 0.5
key x
if ! wait_exit 2; then
  log "still running after the key: closing the window"
  close_window
  wait_exit 1 || fail "still running 1 s after the window was closed"
fi
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "title test passed"
