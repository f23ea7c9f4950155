#!/usr/bin/env bash
# The pilot comes back to a plan saved before, in the real window: the aircraft type of
# the last session (Arrow III), a mistyped name that Load does not find, the plan loaded,
# Save cancelled with Escape and then done under a new name (the names come back byte for
# byte), the type cycled past Seminole to C152, Info left with a click, and a key typed on
# the worksheet that ends the farewell at once after Quit.
source "$(dirname "$0")/journey_lib.sh" "$@"

DATA="$KV_SOURCE/tests/worksheet_files_data"
P="$KV_TMP/pic"
mkdir -p "$P"
readonly MASK_POINTER=632,472,639,479
readonly MASK_FILENAME=552,176,639,191

# The aircraft name in the totals strip (white on the grey strip).
type_ink() { count_fb 284 458 126 16 "$C_WHITE"; }
prompt_open() { has_colour 552 118 88 20 "$C_GREEN" 20; }
message_shown() { has_colour 552 118 88 20 "$C_CYAN" 20; }
actyp_is() { [ "$(file_bytes "$KV_RUN/actyp.nav" 0 10 2>/dev/null)" = "$1" ]; }

# Given the files of an earlier session: type 3 and the plan TRIP1.
printf ' 3 \r\n' >"$KV_RUN/actyp.nav"
cp "$DATA/TRIP1.cp" "$DATA/TRIP1.nvg" "$KV_RUN/"

start_xvfb
start_korvel
wait_for_window
wait_until 15 "introduction faded in" has_colour 0 48 640 432 "$C_YELLOW" 2000
wait_for_window   # the window as the introduction shows, after the renderer's set-up
click_fb 320 300 3
wait_until 15 "worksheet after the introduction" has_colour 0 48 640 432 "$C_RED" 4000
park
wait_main_loop
[ "$(type_ink)" -gt 30 ] || fail "no aircraft name for type 3"
fb_image "$P/01_start.png"; keep "$P/01_start.png"

# --- A name that does not exist: "Not Found" for two seconds, the worksheet unchanged,
# the name typed kept as the current name.
click_command "$ROW_LOAD"
wait_until 5 "file name prompt" prompt_open
typed nosuch
keys Return
wait_until 5 '"Not Found"' message_shown
wait_until 5 '"Not Found" removed' lacks_colour 552 118 88 20 "$C_CYAN"
wait_main_loop
wait_until 5 "worksheet unchanged after Not Found" window_matches "$P/01_start.png" "$MASK_POINTER" "$MASK_FILENAME"
has_colour 560 176 64 16 "$C_YELLOW" 20 || fail "the name typed is not shown as the current name"

# --- Load TRIP1: the prompt offers NOSUCH, which is taken back and replaced.
click_command "$ROW_LOAD"
wait_until 5 "file name prompt" prompt_open
has_colour 560 144 72 16 "$C_WHITE" 20 || fail "the prompt does not offer the last name"
keys BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
typed trip1
keys Return
wait_until 10 "loaded names" has_colour $(name_band 12) "$C_WHITE" 20
wait_main_loop
for k in 1 2 3 12; do
  has_colour $(name_band "$k") "$C_WHITE" 20 || fail "check point $k of TRIP1 not shown"
done
fb_image "$P/02_loaded.png"; keep "$P/02_loaded.png"
[ "$(fb_difference "$P/02_loaded.png" "$P/01_start.png" "$MASK_POINTER")" != 0 ] ||
  fail "Load changed nothing on the screen"

# --- Save, cancelled with Escape: nothing written, no message.
click_command "$ROW_SAVE"
wait_until 5 "file name prompt for Save" prompt_open
keys Escape
wait_until 5 "prompt closed" lacks_colour 552 118 88 20 "$C_GREEN"
wait_main_loop
sleep 0.3
message_shown && fail "a message after Save was cancelled"
cmp -s "$DATA/TRIP1.cp" "$KV_RUN/TRIP1.cp" || fail "TRIP1.cp changed by a cancelled Save"
[ -z "$(ls "$KV_RUN" | grep -v -x -e TRIP1.cp -e TRIP1.nvg -e actyp.nav -e HELVE.FON -e TMSRE.FON)" ] ||
  fail "a cancelled Save wrote a file: $(ls "$KV_RUN")"

# --- Save as TRIP2: the names come back byte for byte (the degree sign of check point 3
# too), and the values entered in the earlier session are kept. (Not the TAS of leg 2:
# which airspeed was entered is not part of the files, so Load works the TAS out again from
# the CAS, which this hand-made pair leaves at 0.)
click_command "$ROW_SAVE"
wait_until 5 "file name prompt for Save" prompt_open
keys BackSpace BackSpace BackSpace BackSpace BackSpace
typed TRIP2
keys Return
wait_until 5 '"File saved"' message_shown
wait_until 5 '"File saved" removed' lacks_colour 552 118 88 20 "$C_CYAN"
wait_main_loop
cmp -s <(tail -c 600 "$DATA/TRIP1.cp") <(tail -c 600 "$KV_RUN/TRIP2.cp") ||
  fail "the names saved in TRIP2.cp differ from those loaded from TRIP1.cp"
[ "$(stat -c %s "$KV_RUN/TRIP2.nvg")" = 1111 ] || fail "TRIP2.nvg is not 1111 bytes"
[ "$(file_bytes "$KV_RUN/TRIP2.nvg" 75 4)" = "102 102 6 65" ] || fail "fuel flow 8.4 not kept"
[ "$(file_bytes "$KV_RUN/TRIP2.nvg" 207 4)" = "0 0 160 192" ] || fail "temperature -5 of leg 2 not kept"
[ "$(file_bytes "$KV_RUN/TRIP2.nvg" 335 4)" = "0 0 64 65" ] || fail "distance 12 of leg 3 not kept"
[ "$(file_bytes "$KV_RUN/TRIP2.nvg" 103 4)" = "0 160 140 69" ] || fail "altitude 4500 of leg 1 not kept"

# --- Type: Arrow III -> Seminole -> C152, written each time.
click_command "$ROW_TYPE"
wait_until 5 "actyp.nav holding 4" actyp_is "32 52 32 13 10"
wait_main_loop
click_command "$ROW_TYPE"
wait_until 5 "actyp.nav holding 1" actyp_is "32 49 32 13 10"
wait_main_loop
[ "$(type_ink)" -gt 20 ] || fail "no aircraft name after the type wrapped round"

# --- Info, left with a click: the worksheet comes back as it was.
fb_image "$P/03_before_info.png"; keep "$P/03_before_info.png"
click_command "$ROW_INFO"
wait_until 10 "information page" lacks_colour 0 48 640 432 "$C_RED"
click_fb 320 300
wait_until 10 "worksheet after Info" has_colour 0 48 640 432 "$C_RED" 4000
wait_main_loop
wait_until 5 "worksheet after Info as before" window_matches "$P/03_before_info.png" "$MASK_POINTER"

# --- A key typed on the worksheet is not read there; it ends the farewell at once.
keys q
sleep 0.2
click_both_fb "$(cell_x "$COL_CMD")" "$(cell_y "$ROW_QUIT")"
wait_exit 5 || fail "the key typed before Quit did not end the farewell"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
log "second session passed"
