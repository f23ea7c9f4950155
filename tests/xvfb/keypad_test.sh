#!/usr/bin/env bash
# Korvel in a real window with a German keyboard layout, whose keypad decimal key types a
# comma: the key still gives the decimal point, with Num Lock off and on, and keys typed
# straight after the click that opens the editor, before its cursor shows, are all taken.
# The physical keypad key is pressed by its keycode: a key name would let xdotool pick
# whichever key types that name on this layout.
source "$(dirname "$0")/journey_lib.sh" "$@"

readonly KP_DECIMAL=91 KP_2=88 KP_5=84 KP_8=80
# The fuel flow cell, and where its value lands in the grid file.
readonly GPH_X=520 GPH_Y=72 GPH_OFFSET=$((7 + 4 * 17))

# The test servers never reset, so the layout setxkbmap sets stays when it leaves.
start_xvfb
setxkbmap de || fail "setxkbmap de failed"
setxkbmap -query | grep -q '^layout: *de$' || fail "the layout is not German"
start_korvel
wait_for_window
wait_for_colour_fb 0 48 640 432 "$C_YELLOW" 2000 15 || fail "no introduction"
park
dismiss_introduction_with_key space
wait_for_colour_fb 0 48 640 432 "$C_RED" 4000 15 || fail "no worksheet"
wait_main_loop

# Enters a fuel flow: the click and the keys in one go, with no pause between them; then
# saves the worksheet as TEST and checks the fuel flow's four bytes in TEST.nvg.
enter_fuel_flow() {
  local want=$1
  shift
  local w
  read -r -a w <<<"$(fb_to_window "$GPH_X" "$GPH_Y")"
  xdotool mousemove --window "$KV_WID" "${w[0]}" "${w[1]}" click --delay 0 1 key --delay 10 "$@" Return
  wait_main_loop 10 "main loop after the fuel flow"
  rm -f "$KV_RUN/TEST.cp" "$KV_RUN/TEST.nvg"
  click_command "$ROW_SAVE"
  wait_until 5 "file name prompt" has_colour 552 118 88 20 "$C_GREEN" 20
  keys BackSpace BackSpace BackSpace BackSpace  # the name remembered from the last save
  typed test
  keys Return
  wait_until 5 "TEST.nvg written" test -s "$KV_RUN/TEST.nvg"
  wait_main_loop
  local got
  got=$(file_bytes "$KV_RUN/TEST.nvg" "$GPH_OFFSET" 4)
  [ "$got" = "$want" ] || fail "fuel flow bytes $got, not $want, after keys $*"
}

# Num Lock off: the main row's digits with the keypad decimal key between them: 8.5.
enter_fuel_flow "0 0 8 65" 8 "$KP_DECIMAL" 5
# Num Lock on: the keypad's own digits: 2.5.
keys Num_Lock
enter_fuel_flow "0 0 32 64" BackSpace BackSpace BackSpace "$KP_2" "$KP_DECIMAL" "$KP_5"
# And the main keyboard's comma is still refused: 2,5 is 25.
enter_fuel_flow "0 0 200 65" BackSpace BackSpace BackSpace 2 comma 5
log "keypad test passed"
