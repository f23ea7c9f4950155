#!/usr/bin/env bash
# A flight planned in the real window, as a pilot does it, through pointer, buttons and keys
# only: past the introduction, check points named with a climb from 1200 ft, four legs
# filled (a value copied down with Alt+A, CAS before TAS), fuel flow and fuel on board,
# Calc off and on, the aircraft type changed, Save, a value cleared, Load, Print, Info, and
# Quit with both buttons. The screen is compared with the reference images of the worksheet
# at the steps where it must match them, and the files are checked afterwards.
#
# Set KORVEL_XVFB_KEEP to a directory to keep the pictures of the steps.
source "$(dirname "$0")/journey_lib.sh" "$@"

GOLDEN="$KV_SOURCE/tests/golden"
P="$KV_TMP/pic"
mkdir -p "$P"

# The aircraft name in the totals strip, which the fresh reference image leaves empty.
readonly MASK_TYPE=284,458,409,473
# The one pixel of the parked pointer's arrow.
readonly MASK_POINTER=632,472,639,479
# Indicated, pressure and density altitude of legs 5..11, which the copy down filled and
# the reference image leaves at 0.
readonly MASK_COPIED=152,234,199,457

# Leg n's band between its double lines (framebuffer x y w h) for the column at x1..x2.
leg_box() { echo "$(($1 + 1)) $((32 * $3 + 75)) $(($2 - $1 - 1)) 30"; }
ink_in() { count_fb "$@" "$C_BLACK"; }

start_xvfb
start_korvel
wait_for_window

# --- Start: the title, then the introduction once its text has faded in to yellow.
wait_for_pixel_fb 635 30 "$C_GREY" 5
wait_for_window   # the window as the title shows, after the renderer's set-up
for x in 0 320 639; do
  [ "$(pixel_at_fb "$x" 46)" = "$C_GREEN" ] || fail "no title band line at ($x, 46)"
done
wait_until 15 "introduction faded in" has_colour 0 48 640 432 "$C_YELLOW" 2000
has_colour 0 48 640 40 "$C_CYAN" 200 || fail "no introduction heading"
fb_image "$P/01_introduction.png"; keep "$P/01_introduction.png"
dismiss_introduction_with_key space

# --- The fresh worksheet, as its reference image shows it (type C152 from no type file).
wait_until 15 "worksheet after the introduction" has_colour 0 48 640 432 "$C_RED" 4000
park
wait_until 5 "fresh worksheet" window_matches "$GOLDEN/worksheet_fresh.png" "$MASK_TYPE" "$MASK_POINTER"
[ ! -e "$KV_RUN/actyp.nav" ] || fail "actyp.nav written before the type was changed"

# --- Check points: a climb from a field at 1200 ft, then the fixes.
edit_name 1 "/1200"
edit_name 2 "Lake Ridge"
edit_name 3 "Highway 40 bridge"
edit_name 4 "Millbrook VOR"
edit_name 5 "Cedar Falls (CDF)"
for k in 1 2 3 4 5; do
  read -r -a band <<<"$(name_band "$k")"
  [ "$(count_fb "${band[@]}" "$C_WHITE")" -gt 20 ] || fail "check point $k shows no name"
done

# --- Leg 1: the altitude copied down to every later leg with Alt+A.
before=$(ink_in $(leg_box 151 200 3))
edit_cell "$COL_INDALT" "$(leg_upper 1)" 5500 alt+a
[ "$(ink_in $(leg_box 151 200 3))" -gt "$before" ] || fail "Alt+A did not copy the altitude to leg 3"
edit_cell "$COL_ALTSET" "$(leg_upper 1)" 29.92 Return 5
edit_cell "$COL_TEMP" "$(leg_lower 1)" 50
edit_cell "$COL_WDIR" "$(leg_upper 1)" 270
edit_cell "$COL_WVEL" "$(leg_upper 1)" 15
# The climb from 1200 ft sets the airspeeds of leg 1; the entered TAS stays for the legs.
edit_cell "$COL_TAS" "$(leg_lower 1)" 110
edit_cell "$COL_TC" "$(leg_upper 1)" 85
edit_cell "$COL_VAR" "$(leg_upper 1)" 3
edit_cell "$COL_DEV" "$(leg_upper 1)" -2
edit_cell "$COL_DIST" "$(leg_upper 1)" 24

# --- Legs 2 and 3 (their altitude came down from leg 1).
edit_cell "$COL_TEMP" "$(leg_lower 2)" 48
edit_cell "$COL_WDIR" "$(leg_upper 2)" 270
edit_cell "$COL_WVEL" "$(leg_upper 2)" 15
# CAS first: the TAS follows from it; then the TAS as planned, from which the CAS follows.
tas_before=$(ink_in 261 $((64 + 91)) 28 14)
edit_cell "$COL_CAS" "$(leg_upper 2)" 100
[ "$(ink_in 261 $((64 + 91)) 28 14)" -ne "$tas_before" ] || fail "no TAS computed from the CAS"
cas_before=$(ink_in 261 $((64 + 75)) 28 15)
edit_cell "$COL_TAS" "$(leg_lower 2)" 112
[ "$(ink_in 261 $((64 + 75)) 28 15)" -ne "$cas_before" ] || fail "no CAS computed from the TAS"
edit_cell "$COL_TC" "$(leg_upper 2)" 110
edit_cell "$COL_VAR" "$(leg_upper 2)" 3
edit_cell "$COL_DEV" "$(leg_upper 2)" 1
edit_cell "$COL_DIST" "$(leg_upper 2)" 31
edit_cell "$COL_TEMP" "$(leg_lower 3)" 46
edit_cell "$COL_WDIR" "$(leg_upper 3)" 280
edit_cell "$COL_WVEL" "$(leg_upper 3)" 20
edit_cell "$COL_TAS" "$(leg_lower 3)" 112
edit_cell "$COL_TC" "$(leg_upper 3)" 60
edit_cell "$COL_VAR" "$(leg_upper 3)" 3
edit_cell "$COL_DIST" "$(leg_upper 3)" 42

# --- Leg 4: a lower altitude, copied down again.
edit_cell "$COL_INDALT" "$(leg_upper 4)" 4500 alt+a
edit_cell "$COL_TEMP" "$(leg_lower 4)" 52
edit_cell "$COL_WDIR" "$(leg_upper 4)" 290
edit_cell "$COL_WVEL" "$(leg_upper 4)" 12
edit_cell "$COL_TAS" "$(leg_lower 4)" 110
edit_cell "$COL_TC" "$(leg_upper 4)" 15
edit_cell "$COL_VAR" "$(leg_upper 4)" 4
edit_cell "$COL_DEV" "$(leg_upper 4)" -1

# --- Fuel flow and fuel on board.
edit_cell "$COL_FUEL" "$ROW_GPH" 8.5
edit_cell "$COL_FUEL" "$ROW_TOTFUEL" 10

# --- Calc off: the caption goes dark; an edit of a distance still updates the totals but
# does not work out the leg.
calc_caption() { count_fb 576 361 39 19 "$C_YELLOW"; }
[ "$(calc_caption)" -gt 20 ] || fail "Calc caption not yellow at start"
click_command "$ROW_CALC"
wait_until 5 "Calc caption dark" lacks_colour 576 361 39 19 "$C_YELLOW"
wait_main_loop
ete4=$(ink_in $(leg_box 470 500 4))
total_before=$(ink_in 411 94 28 11)
edit_cell "$COL_DIST" "$(leg_upper 4)" 38
[ "$(ink_in $(leg_box 470 500 4))" -eq "$ete4" ] || fail "leg 4 worked out with Calc off"
[ "$(ink_in 411 94 28 11)" -ne "$total_before" ] || fail "total distance not updated with Calc off"

# --- Calc on works the whole sheet out; the type goes from C152 to C172 (its climb).
click_command "$ROW_CALC"
wait_until 5 "Calc caption yellow" has_colour 576 361 39 19 "$C_YELLOW" 20
wait_main_loop
[ "$(ink_in $(leg_box 470 500 4))" -ne "$ete4" ] || fail "leg 4 not worked out when Calc came on"
click_command "$ROW_TYPE"
wait_until 5 "actyp.nav written" test -s "$KV_RUN/actyp.nav"
wait_main_loop
wait_until 5 "the filled worksheet" window_matches "$GOLDEN/worksheet_filled.png" "$MASK_POINTER" "$MASK_COPIED"
fb_image "$P/02_filled.png"; keep "$P/02_filled.png"
[ "$(ink_in 152 $((32 * 11 + 75)) 47 30)" -gt 20 ] || fail "no copied altitude in leg 11"

# --- Save as TRIP1: the prompt, "File saved", then the name in the status area.
click_command "$ROW_SAVE"
wait_until 5 "file name prompt" has_colour 552 118 88 20 "$C_GREEN" 20
type_text trip1
key Return
wait_until 5 '"File saved"' has_colour 552 118 88 20 "$C_CYAN" 20
wait_until 6 "file name shown" has_colour 560 176 64 16 "$C_YELLOW" 20
lacks_colour 552 118 88 20 "$C_CYAN" || fail '"File saved" still shown'
wait_main_loop
[ "$(stat -c %s "$KV_RUN/TRIP1.cp")" = 607 ] || fail "TRIP1.cp is not 607 bytes"
[ "$(stat -c %s "$KV_RUN/TRIP1.nvg")" = 1111 ] || fail "TRIP1.nvg is not 1111 bytes"
fb_image "$P/03_saved.png"; keep "$P/03_saved.png"

# --- Clear the true course of leg 3: the field emptied stores nothing, the cell shows 0.
tc3=$(ink_in $(leg_box 290 320 3))
click_cell "$COL_TC" "$(leg_upper 3)"
wait_until 5 "number field for TC 3" number_field_ready
key BackSpace BackSpace Return
wait_main_loop
[ "$(ink_in $(leg_box 290 320 3))" -ne "$tc3" ] || fail "TC 3 did not change when cleared"
fb_image "$P/04_cleared.png"; keep "$P/04_cleared.png"
[ "$(fb_difference "$P/04_cleared.png" "$P/03_saved.png" "$MASK_POINTER")" != 0 ] ||
  fail "clearing TC 3 changed nothing on the screen"

# --- Load TRIP1 back (the prompt offers the name; Enter takes it): the saved screen again.
click_command "$ROW_LOAD"
wait_until 5 "file name prompt for Load" has_colour 552 118 88 20 "$C_GREEN" 20
key Return
wait_until 10 "worksheet loaded" has_colour 560 176 64 16 "$C_YELLOW" 20
wait_main_loop
wait_until 5 "loaded worksheet as saved" window_matches "$P/03_saved.png" "$MASK_POINTER"

# --- Print: both files, a copy of the screen as it stands (the status label naming the
# Print box; the pointer, which is not copied, left out), and the screen unchanged.
click_command "$ROW_PRINT"
wait_until 10 "lpt1.prn and lpt1.pdf" test -s "$KV_RUN/lpt1.pdf"
sleep 0.2
fb_image "$P/05_printed.png"; keep "$P/05_printed.png"
[ "$(stat -c %s "$KV_RUN/lpt1.prn")" = 38886 ] || fail "lpt1.prn is not 38886 bytes"
checker="$KV_TMP/print_check"
cc -O1 -o "$checker" "$KV_SOURCE/tests/xvfb/print_check.c" || fail "cannot build print_check"
convert "$P/05_printed.png" -depth 8 "rgb:$KV_TMP/screen.rgb"
pdftoppm -f 1 -l 1 -r 216 -gray "$KV_RUN/lpt1.pdf" "$KV_TMP/page" || fail "pdftoppm cannot render lpt1.pdf"
"$checker" "$KV_RUN/lpt1.prn" "$KV_TMP/screen.rgb" "$KV_TMP"/page*.pgm \
  $(($(cell_x "$COL_CMD") - 8)) $(($(cell_y "$ROW_PRINT") - 8)) \
  $(($(cell_x "$COL_CMD") + 16)) $(($(cell_y "$ROW_PRINT") + 24)) ||
  fail "the printed copy is not the screen turned a quarter clockwise"
wait_main_loop
window_matches "$P/03_saved.png" "$MASK_POINTER" || fail "Print changed the screen"

# --- Info and back: the page, then the worksheet as it was once a key is pressed.
click_command "$ROW_INFO"
wait_until 10 "information page" lacks_colour 0 48 640 432 "$C_RED"
has_colour 0 48 640 432 "$C_CYAN" 1000 || fail "no text on the information page"
park
wait_until 5 "information page as its reference" window_matches "$GOLDEN/info_page.png" "$MASK_POINTER"
key Return
wait_until 10 "worksheet after Info" has_colour 0 48 640 432 "$C_RED" 4000
wait_main_loop
wait_until 5 "worksheet after Info as before" window_matches "$P/03_saved.png" "$MASK_POINTER"

# --- Quit: one button does nothing; both end the loop, and the farewell waits for a key.
click_cell "$COL_CMD" "$ROW_QUIT" 1
sleep 0.3
has_colour 0 48 640 432 "$C_RED" 4000 || fail "one button on Quit left the worksheet"
click_both_fb "$(cell_x "$COL_CMD")" "$(cell_y "$ROW_QUIT")"
wait_until 5 "farewell" lacks_colour 0 48 640 432 "$C_RED"
has_colour 0 60 200 80 "$C_CYAN" 100 || fail "no farewell text"
korvel_running || fail "ended before a key at the farewell"
key x
wait_exit 3 || fail "still running 3 s after the key at the farewell"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"

# --- The files: two worksheet files with the marker and the lengths, the names and values
# in them, the aircraft type, the printer job.
for f in TRIP1.cp TRIP1.nvg; do
  [ "$(file_bytes "$KV_RUN/$f" 0 1)" = 253 ] || fail "$f does not start with 253"
done
[ "$(file_bytes "$KV_RUN/TRIP1.cp" 5 2)" = "88 2" ] || fail "TRIP1.cp length field is not 600"
[ "$(file_bytes "$KV_RUN/TRIP1.nvg" 5 2)" = "80 4" ] || fail "TRIP1.nvg length field is not 1104"
[ "$(dd if="$KV_RUN/TRIP1.cp" bs=1 skip=7 count=50 2>/dev/null)" = "/1200$(printf '%45s' '')" ] ||
  fail "check point 1 is not saved as /1200 padded with blanks"
[ "$(dd if="$KV_RUN/TRIP1.cp" bs=1 skip=$((7 + 4 * 50)) count=17 2>/dev/null)" = "Cedar Falls (CDF)" ] ||
  fail "check point 5 is not saved as typed"
# TAS of leg 2 (column 5, row 2) is 112.0f; the fuel flow (column 17, row 0) 8.5f; the TC of
# leg 3 (column 6, row 3) 60.0f as saved before it was cleared.
[ "$(file_bytes "$KV_RUN/TRIP1.nvg" $((7 + 4 * (46 + 5))) 4)" = "0 0 224 66" ] || fail "TAS 2 in TRIP1.nvg is not 112"
[ "$(file_bytes "$KV_RUN/TRIP1.nvg" $((7 + 4 * 17)) 4)" = "0 0 8 65" ] || fail "fuel flow in TRIP1.nvg is not 8.5"
[ "$(file_bytes "$KV_RUN/TRIP1.nvg" $((7 + 4 * (69 + 6))) 4)" = "0 0 112 66" ] || fail "TC 3 in TRIP1.nvg is not 60"
[ "$(file_bytes "$KV_RUN/actyp.nav" 0 100)" = "32 50 32 13 10" ] || fail "actyp.nav does not hold type 2"
log "journey passed"
