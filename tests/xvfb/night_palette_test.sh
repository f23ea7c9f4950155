#!/usr/bin/env bash
# The night palette in a real window: F2 on the worksheet shows it in dim red and amber (no
# colour of the day palette left), the choice is in korvel.cfg, and the next run shows it
# from the introduction on, until F2 brings the normal colours back.
source "$(dirname "$0")/journey_lib.sh" "$@"

# Night colours of attributes 0 (ground), 4 (grid), 11 (cells, text pages) and 14 (captions).
readonly N_GROUND=080400 N_GRID=790000 N_CELLS=B22000 N_YELLOW=FFD700

# Below the title band, without the corner the parked pointer stands in.
worksheet_area() { echo "0 48 630 424"; }

quit_through_farewell() {
  click_both_fb 592 448
  sleep 1
  key x
  wait_exit 5 || fail "still running after Quit and a key"
  [ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
}

start_xvfb
start_korvel
wait_for_window
# Given the worksheet in its normal colours
wait_for_colour_fb 0 48 640 432 "$C_YELLOW" 2000 15 || fail "no introduction text"
park
dismiss_introduction_with_key space
wait_for_colour_fb $(worksheet_area) "$C_RED" 4000 15 || fail "no worksheet after the key"
# When F2 is pressed
key F2
# Then the grid, the cells and the ground take their night colours and no cyan cell is left
wait_until 5 "night grid" has_colour $(worksheet_area) "$N_GRID" 4000
shot=$(screenshot)
for c in "$N_CELLS" "$N_GROUND"; do
  [ "$(count_colour_fb $(worksheet_area) "$c" "$shot")" -ge 10000 ] || fail "few pixels of $c at night"
done
for c in "$C_CYAN" "$C_WHITE" "$C_RED" "$C_GREY"; do
  [ "$(count_colour_fb $(worksheet_area) "$c" "$shot")" -eq 0 ] || fail "day colour $c left at night"
done
# And the choice is remembered
grep -qx 'screen.palette=night' "$KV_RUN/korvel.cfg" || fail "korvel.cfg: $(cat "$KV_RUN/korvel.cfg")"
quit_through_farewell

# When Korvel starts again in the same folder
start_korvel
wait_for_window
# Then the introduction is in the night palette already
wait_for_colour_fb 0 48 640 432 "$N_YELLOW" 2000 15 || fail "no night introduction text"
[ "$(count_colour_fb 0 48 640 432 "$C_YELLOW")" -eq 0 ] || fail "day yellow on the night introduction"
park
for _ in 1 2 3; do
  keys space
  sleep 1
  has_colour $(worksheet_area) "$N_GRID" 4000 && break
done
wait_until 10 "night worksheet after the introduction" has_colour $(worksheet_area) "$N_GRID" 4000
# And F2 brings the normal colours back, remembered too
key F2
wait_until 5 "day grid again" has_colour $(worksheet_area) "$C_RED" 4000
wait_until 5 "day cells again" has_colour $(worksheet_area) "$C_CYAN" 10000
lacks_colour $(worksheet_area) "$N_CELLS" || fail "night cells left after F2"
grep -qx 'screen.palette=normal' "$KV_RUN/korvel.cfg" || fail "korvel.cfg: $(cat "$KV_RUN/korvel.cfg")"
quit_through_farewell
log "night palette test passed"
