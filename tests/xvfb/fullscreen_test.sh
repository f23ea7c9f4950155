#!/usr/bin/env bash
# F11 full screen in a real window, under a bare X server and under a window manager
# (openbox): after each change the window covers what it should (the whole screen, or its
# place before), the whole worksheet shows in it at the right scale and letterbox, the totals
# strip included, and the pointer lands on the framebuffer pixel under it; the window has
# its icon. Both runs go at once, each on a display of its own.
if [ -z "${3:-}" ]; then
  bash "$0" "$1" "$2" bare &
  bare=$!
  status=0
  bash "$0" "$1" "$2" openbox || status=$?
  wait "$bare" || status=$?
  exit "$status"
fi
readonly MODE=$3
source "$(dirname "$0")/journey_lib.sh" "$1" "$2"

KV_WM_PID=""
stop_wm() {
  local rc=$?
  stop_pid "$KV_WM_PID"
  stop_all
  exit "$rc"
}
trap stop_wm EXIT

# The window's place as the X server has it (a window manager's frame around it does not
# count), with the scale and letterbox that follow from its size.
read_geometry() {
  local info
  info=$(xwininfo -id "$KV_WID") || return 1
  KV_WX=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
  KV_WY=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
  KV_WW=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  KV_WH=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
  local sx=$((KV_WW / 640)) sy=$((KV_WH / 480))
  KV_SCALE=$((sx < sy ? sx : sy))
  [ "$KV_SCALE" -ge 1 ] || KV_SCALE=1
  KV_OX=$(((KV_WW - 640 * KV_SCALE) / 2))
  KV_OY=$(((KV_WH - 480 * KV_SCALE) / 2))
}
geometry() { echo "$KV_WX $KV_WY $KV_WW $KV_WH"; }
geometry_is() { read_geometry && [ "$(geometry)" = "$1" ]; }

readonly PARK=(630 474)
# The reference image leaves out the corner with the parked arrow and the status field,
# whose label follows the pointer.
matches_fresh() {
  window_matches "$KV_SOURCE/tests/golden/worksheet_fresh.png" 620,466,639,479 552,80,639,95
}
# The arrow drawn with its tip on framebuffer pixel (x, y): the outline there, the fill
# below it.
arrow_at() { has_colour "$1" "$2" 1 1 "$C_BLACK" && has_colour $(($1 + 1)) $(($2 + 3)) 1 1 "$C_WHITE"; }

check_picture() {
  local what=$1
  log "$MODE, $what: window $(geometry), scale $KV_SCALE, picture at +$KV_OX+$KV_OY"
  move_fb "${PARK[@]}"
  wait_until 5 "$what: the whole worksheet in the window" matches_fresh
  # The pointer: onto a grey place beside the edit field, then back to its corner.
  move_fb 600 150
  wait_until 3 "$what: the arrow at (600, 150)" arrow_at 600 150
  move_fb "${PARK[@]}"
  wait_until 3 "$what: the arrow back in its corner" arrow_at "${PARK[@]}"
}

# No aircraft type, as in the reference image.
printf '0\r\n' >"$KV_RUN/actyp.nav"
start_xvfb
if [ "$MODE" = openbox ]; then
  # In a home without a font cache the window manager first builds one, which can take
  # longer than a window is waited for: the cache is made here, before the clock starts.
  if command -v fc-list >/dev/null; then timeout 180 fc-list >/dev/null 2>&1 || true; fi
  openbox --sm-disable >"$KV_TMP/wm.log" 2>&1 &
  KV_WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
fi
screen=$(xdpyinfo | awk '/dimensions:/ { sub("x", " ", $2); print $2 }')
read -r SW SH <<<"$screen"
# Started from a folder of worksheets without font files: the program finds the ones the
# build made beside it.
(cd "$KV_RUN" && exec "$KV_BUILD/korvel" >"$KV_TMP/korvel.out" 2>"$KV_TMP/korvel.err") &
KV_PID=$!
wait_for_window 60
read_geometry
windowed=$(geometry)
# The window carries the program's icon for the window manager's lists.
xprop -id "$KV_WID" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "no 64 x 64 window icon"

# Given the worksheet on the screen in a window
wait_for_colour_fb 0 48 640 432 "$C_YELLOW" 2000 15 || fail "no introduction text"
move_fb "${PARK[@]}"
sleep 0.3
key space
wait_for_colour_fb 0 48 640 432 "$C_RED" 4000 15 || fail "no worksheet after the key"
check_picture "in a window"

# When F11 asks for full screen, then the window covers the screen, letterboxed
key F11
wait_until 5 "$MODE: full screen covering ${SW}x$SH" geometry_is "0 0 $SW $SH"
check_picture "full screen"

# When F11 asks again, then the window is back where it was, and so twice over
key F11
wait_until 5 "$MODE: the window back at $windowed" geometry_is "$windowed"
check_picture "back in a window"
key F11
wait_until 5 "$MODE: full screen again" geometry_is "0 0 $SW $SH"
check_picture "full screen again"
key F11
wait_until 5 "$MODE: the window back again" geometry_is "$windowed"
check_picture "in a window again"
log "full screen test ($MODE) passed"
