#!/usr/bin/env bash
# Korvel in a real window: the title band appears and the background fades to grey; a click
# goes on (past the introduction; Quit, both buttons, ends the worksheet) to the farewell,
# with the pointer arrow drawn over the picture and the band still there; a key then ends
# the program cleanly.
source "$(dirname "$0")/lib.sh" "$@"

readonly GREEN=55FF55   # attribute 10, the band's lines
readonly GREY=515151    # attribute 0 after the fade: levels 20, 20, 20
readonly CYAN=55FFFF    # attribute 11, the farewell text
readonly WHITE=FFFFFF   # the arrow's fill
readonly BLACK=000000   # the arrow's outline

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

# The farewell: its text in light cyan at the left of the third line below pen (1, 54),
# and nothing else in the text window (away from where the pointer may be).
farewell_shown() {
  local shot
  shot=$(screenshot)
  [ "$(count_colour_fb 0 60 150 80 "$CYAN" "$shot")" -gt 100 ] &&
    [ "$(count_colour_fb 0 150 560 290 "$GREY" "$shot")" -eq $((560 * 290 * KV_SCALE ** 2)) ]
}

wait_for_farewell() {
  local limit=$1 i
  for i in $(seq $((limit * 5))); do
    farewell_shown && return 0
    korvel_running || fail "korvel ended before the farewell"
    sleep 0.2
  done
  return 1
}

start_xvfb
start_korvel
wait_for_window
[ "$KV_SCALE" -eq 2 ] || fail "scale $KV_SCALE on a 1280x1024 screen, not 2"

# Given the title, when the fade has ended, then band and grey background are shown.
wait_for_pixel_fb 635 30 "$GREY" 5
check_band "$(screenshot)"

# A click goes on past the introduction (once its text has faded in to yellow); on the
# worksheet (its red grid drawn), both buttons on Quit (pointer cell column 75, row 57)
# lead to the farewell. While the introduction, the worksheet and the main loop are still
# missing, the farewell follows the fade at once, and the pointer stays hidden there, as
# its show and hide calls nest.
went_through_worksheet=no
if ! wait_for_farewell 1; then
  wait_for_colour_fb 0 48 640 432 FFFF00 2000 10 || fail "no introduction text"
  click_fb 320 300
  wait_for_colour_fb 0 48 640 432 CB0000 4000 15 || fail "no worksheet after the click"
  sleep 0.5
  click_both_fb 592 448
  wait_for_farewell 5 || fail "no farewell after Quit"
  went_through_worksheet=yes
fi
check_band "$(screenshot)"

# The pointer shows while the farewell waits, drawn by the window over the picture.
if [ "$went_through_worksheet" = yes ]; then
  move_fb 200 200
  wait_for_pixel_fb 201 203 "$WHITE" 3
  [ "$(pixel_at_fb 200 200)" = "$BLACK" ] || fail "no arrow tip at the pointer"
fi

# A key ends the program, at once and cleanly.
key x
wait_exit 2 || fail "still running 2 s after the key at the farewell"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "title test passed"
