# Helpers of the pilot journeys on top of lib.sh: pointer cells, editing a cell through the
# window, waits on what the screen shows, and screenshots turned into 640 x 480 pictures of
# the framebuffer that can be compared with reference images.
#
# Use:   source "$(dirname "$0")/journey_lib.sh" <build dir> <source dir>

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

# Window colours of the palette attributes while the worksheet is shown (6-bit levels
# widened as (level << 2) | (level >> 4)).
readonly C_GREY=515151     # 0, background after the fade
readonly C_RED=CB0000      # 4, grid lines
readonly C_BLACK=000000    # 2 and 8: headings, shadows, cell values
readonly C_GREEN=55FF55    # 10, prompt label, title band
readonly C_CYAN=55FFFF     # 11, entry boxes, editor field, messages, text pages
readonly C_YELLOW=FFFF00   # 14, captions, the file name
readonly C_WHITE=FFFFFF    # 15, names, status label

# Where the pointer rests between steps: the bottom-right pixel, on no item, so the status
# label is blank and the arrow covers one pixel only.
readonly PARK_X=639 PARK_Y=479

# Framebuffer pixel at the middle of pointer cell (column c, row r), both 1-based: the
# mouse module rounds the pointer to the nearest cell, so cell c is centred on 8 (c - 1).
cell_x() { echo $(((${1} - 1) * 8)); }
cell_y() { echo $(((${1} - 1) * 8)); }

click_cell() { click_fb "$(cell_x "$1")" "$(cell_y "$2")" "${3:-1}"; }
move_cell() { move_fb "$(cell_x "$1")" "$(cell_y "$2")"; }
park() { move_fb "$PARK_X" "$PARK_Y"; }

# Pointer cells of the leg items: column of an item and the pointer row of leg n's upper
# or lower half.
leg_upper() { echo $((15 + 4 * ($1 - 1))); }
leg_lower() { echo $((15 + 4 * ($1 - 1) + 2)); }
readonly COL_INDALT=22 COL_WDIR=27 COL_WVEL=31 COL_TEMP=29 COL_CAS=35 COL_TAS=35
readonly COL_TC=39 COL_VAR=43 COL_DEV=46 COL_DIST=54 COL_ALTSET=57 COL_FUEL=66
readonly COL_CMD=75
readonly ROW_SAVE=27 ROW_LOAD=32 ROW_PRINT=37 ROW_INFO=42 ROW_CALC=47 ROW_TYPE=52 ROW_QUIT=57
readonly ROW_GPH=10 ROW_TOTFUEL=59

# Keys and typed text, quicker than lib.sh's (the program queues what it has not read yet).
keys() { xdotool key --delay 8 "$@"; }
typed() { xdotool type --delay 8 "$1"; }

# Polls "$@" (a command) every 0.1 s for up to $1 seconds; fails the test with $2 when it
# never succeeds or Korvel ends meanwhile.
wait_until() {
  local limit=$1 what=$2 i
  shift 2
  for i in $(seq $((limit * 10))); do
    "$@" && return 0
    korvel_running || fail "korvel ended while waiting for: $what"
    sleep 0.1
  done
  fail "not within $limit s: $what"
}

# Pixels of colour $5 in framebuffer rectangle (x, y, w, h), counted in framebuffer pixels.
# Only the rectangle is read from the screen, which keeps the many polls of a journey quick.
count_fb() {
  local X=$((KV_WX + KV_OX + $1 * KV_SCALE)) Y=$((KV_WY + KV_OY + $2 * KV_SCALE)) n
  n=$(import -window root -crop "$(($3 * KV_SCALE))x$(($4 * KV_SCALE))+$X+$Y" -depth 8 \
    -format %c histogram:info:- | { grep -i "#$5\b" || true; } | awk '{ sub(":", "", $1); s += $1 } END { print s + 0 }')
  echo $((n / KV_SCALE ** 2))
}
has_colour() { [ "$(count_fb "$1" "$2" "$3" "$4" "$5")" -ge "${6:-1}" ]; }
lacks_colour() { [ "$(count_fb "$1" "$2" "$3" "$4" "$5")" -eq 0 ]; }

# The window's picture as a 640 x 480 PNG of framebuffer pixels ($1), from screenshot $2
# (a new one when not given).
fb_image() {
  local out=$1 shot=${2:-}
  [ -n "$shot" ] || shot=$(screenshot)
  convert "$shot" -crop "$((640 * KV_SCALE))x$((480 * KV_SCALE))+$((KV_WX + KV_OX))+$((KV_WY + KV_OY))" \
    +repage -sample 640x480 -depth 8 "PNG24:$out"
}

# Number of differing pixels between two framebuffer pictures below the title band, with
# rectangles "x1,y1,x2,y2" (inclusive) left out of the comparison.
fb_difference() {
  local a=$1 b=$2 draw=() r
  shift 2
  for r in "$@"; do draw+=(-draw "rectangle ${r}"); done
  local ma="$KV_TMP/cmp_a.png" mb="$KV_TMP/cmp_b.png"
  convert "$a" -fill magenta "${draw[@]}" -crop 640x432+0+48 +repage "PNG24:$ma"
  # The reference images are drawn with the standard yellow for attribute 14, which the
  # introduction leaves at full yellow (63, 63, 0) in the window.
  local yellow=()
  case "$b" in "$KV_SOURCE"/tests/golden/*) yellow=(-fill "#$C_YELLOW" -opaque "#FFFF55") ;; esac
  convert "$b" "${yellow[@]}" -fill magenta "${draw[@]}" -crop 640x432+0+48 +repage "PNG24:$mb"
  compare -metric AE "$ma" "$mb" null: 2>&1 >/dev/null | awk '{ print int($1) }' || true
}

# Fails unless picture $1 matches picture $2 below the band, except for the rectangles.
expect_same_fb() {
  local a=$1 b=$2 what=$3 n
  shift 3
  n=$(fb_difference "$a" "$b" "$@")
  if [ "$n" != 0 ]; then
    keep "$a"
    fail "$what: $n pixels differ from $(basename "$b")"
  fi
}

# True when the window now matches picture $1 below the band, with rectangles left out.
window_matches() {
  local want=$1 now="$KV_TMP/now.png"
  shift
  fb_image "$now"
  [ "$(fb_difference "$now" "$want" "$@")" = 0 ]
}

# The numeric editor is open: its block cursor (light green, in text row 8 from column 71)
# is drawn as soon as the click that opened it is released. Keys typed with the click are
# thrown away; keys typed after its release are kept, however soon they follow.
number_field_ready() { has_colour 560 112 80 16 "$C_GREEN" 8; }

# The main loop runs again: the pointer goes to a place without a label and the status
# label (text row 6 from column 70) turns blank, which only the main loop writes.
wait_main_loop() {
  park
  wait_until "${1:-10}" "${2:-main loop back}" lacks_colour 552 80 88 16 "$C_WHITE"
}

# Edits the numeric cell at pointer cell (column, row): takes $5 characters (default 0) off
# the text the field opens with, types $3 and ends with $4 (Return, the default, or alt+a).
edit_cell() {
  local c=$1 r=$2 value=$3 end=${4:-Return} clear=${5:-0}
  click_cell "$c" "$r"
  wait_until 5 "number field for ($c, $r)" number_field_ready
  [ "$clear" -eq 0 ] || keys $(printf 'BackSpace %.0s' $(seq "$clear"))
  # xdotool takes a leading "-" for an option of its own.
  if [ "${value:0:1}" = - ]; then
    keys minus
    value=${value:1}
  fi
  [ -z "$value" ] || typed "$value"
  keys "$end"
  wait_main_loop 10 "main loop after editing ($c, $r)"
}

# The band of check point k (framebuffer rectangle x y w h inside its lines).
name_band() { echo "12 $((32 * $1 + 60)) 138 29"; }

# Types the name of check point k: a click on its band opens the editor (its cursor shows
# as more white in the band), the text is typed and Enter ends it.
edit_name() {
  local k=$1 text=$2 band before cursor
  read -r -a band <<<"$(name_band "$k")"
  before=$(count_fb "${band[@]}" "$C_WHITE")
  click_fb 76 $((32 * k + 75))
  wait_until 5 "name editor of check point $k" has_colour "${band[@]}" "$C_WHITE" $((before + 1))
  cursor=$(count_fb "${band[@]}" "$C_WHITE")
  typed "$text"
  wait_until 5 "check point $k takes keys" has_colour "${band[@]}" "$C_WHITE" $((cursor + 1))
  keys Return
  wait_main_loop 10 "main loop after naming check point $k"
}

# Ends the introduction with a key. Keys typed while its text fades in are thrown away, and
# the last step of the fade is on the screen a moment before that ends; so the key is
# pressed again until the yellow text starts to fade out.
dismiss_introduction_with_key() {
  local i
  for i in 1 2 3; do
    keys "$1"
    for _ in $(seq 15); do
      lacks_colour 0 48 640 432 "$C_YELLOW" && return 0
      sleep 0.1
    done
  done
  fail "the introduction does not end on a key"
}

# Clicks command box (pointer row) and waits until the button is seen: the status label
# names the box first, so the click lands on the box and not on the cell passed on the way.
click_command() {
  move_cell "$COL_CMD" "$1"
  wait_until 5 "label of the command box in row $1" has_colour 552 80 88 16 "$C_WHITE"
  click_cell "$COL_CMD" "$1"
}

# Bytes of file $1 from offset $2, $3 of them, as decimal numbers separated by blanks.
file_bytes() { od -An -tu1 -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# Keeps picture $1 in $KORVEL_XVFB_KEEP (a directory), when that is set, for a reader.
keep() { [ -z "${KORVEL_XVFB_KEEP:-}" ] || cp "$1" "$KORVEL_XVFB_KEEP/"; }

# As lib.sh's fail, keeping the window's picture at the failure and the last picture
# compared, in $KORVEL_XVFB_KEEP or else <build dir>/xvfb-failures/<test>.
eval "lib_$(declare -f fail)"
fail() {
  local dir=${KORVEL_XVFB_KEEP:-$KV_BUILD/xvfb-failures/$(basename "$0" .sh)}
  if [ -n "$KV_WID" ] && mkdir -p "$dir"; then
    fb_image "$dir/at_failure.png" 2>/dev/null || true
    [ ! -e "$KV_TMP/now.png" ] || cp "$KV_TMP/now.png" "$dir/last_compared.png"
    echo "pictures in $dir" >&2
  fi
  lib_fail "$@"
}
