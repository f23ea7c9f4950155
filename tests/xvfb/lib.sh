# Helpers of the real-window tests: a private Xvfb, Korvel in a temporary directory, input
# through the window with xdotool in framebuffer pixels, screenshots and pixel reads.
#
# Use:   source "$(dirname "$0")/lib.sh" <build dir> <source dir>
# Then:  start_xvfb; start_korvel; wait_for_window; click_fb 320 240; key Return; ...
# Everything started here is stopped when the script exits (stop_all runs from a trap).
set -euo pipefail

KV_BUILD=$(cd "${1:?build directory}" && pwd)
KV_SOURCE=$(cd "${2:?source directory}" && pwd)
KV_TMP=$(mktemp -d "${TMPDIR:-/tmp}/korvel-xvfb.XXXXXX")
KV_RUN="$KV_TMP/run"          # Korvel's current directory
KV_XVFB_PID=""
KV_PID=""
KV_WID=""
KV_STATUS=""                  # Korvel's exit status, once wait_exit saw it end
# Window geometry (root coordinates) and the picture's place in it.
KV_WX=0 KV_WY=0 KV_WW=0 KV_WH=0 KV_SCALE=1 KV_OX=0 KV_OY=0
mkdir -p "$KV_RUN"
# dpkg and the X tools look for helpers in the system folders, which an ordinary user's PATH
# on Debian leaves out.
export PATH="$PATH:/usr/sbin:/sbin"
# In a sanitizer build the leak checker leaves out what the system's libraries under the
# window keep to the end (see lsan.supp); a leak of Korvel's own still fails the run.
export LSAN_OPTIONS="suppressions=$KV_SOURCE/tests/xvfb/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Sanitizer reports of every program the test runs go to files that stop_all looks at, so a
# report fails the test even where the program is expected to fail or is stopped.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$KV_TMP/sanitizer"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$KV_TMP/sanitizer"

log() { echo "[$(date +%T.%N | cut -c1-12)] $*" >&2; }

# Ends the test as failed, with Korvel's output for the reader.
fail() {
  echo "FAIL: $*" >&2
  for f in korvel.out korvel.err xvfb.log; do
    [ -s "$KV_TMP/$f" ] && { echo "--- $f" >&2; tail -n 20 "$KV_TMP/$f" >&2; }
  done
  exit 1
}

# Ends process $1 that this script started: asked to stop, then, if it has not within 5 s
# (a program that does not heed SIGTERM), killed, so that a test never hangs here until
# CTest's limit.
stop_pid() {
  local pid=$1 i
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
  kill "$pid" 2>/dev/null || true
  for i in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && { log "pid $pid ignored SIGTERM for 5 s: killed"; kill -KILL "$pid" 2>/dev/null || true; }
  wait "$pid" 2>/dev/null || true
}

stop_all() {
  local rc=$?
  stop_pid "$KV_PID"
  stop_pid "$KV_XVFB_PID"
  local report
  for report in "$KV_TMP"/sanitizer.*; do
    [ -e "$report" ] || continue
    echo "FAIL: sanitizer report ($report):" >&2
    cat "$report" >&2
    rc=1
  done
  rm -rf "$KV_TMP"
  exit "$rc"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# Starts a private Xvfb (1280 x 1024, no reset when its last client leaves) on a display
# number of its own and sets KV_NEW_DISPLAY and KV_NEW_XVFB_PID; $1 takes the server's
# output. Xvfb's own lock does not keep two servers started at the same moment off one
# number (both run, and clients reach either), so the tests pick and start one at a time
# under a lock of their own, and a server counts only once the X lock file names it. The
# numbers are random in 100..899 so that servers outside the tests keep the low ones.
xvfb_on_free_display() {
  local log=$1 attempt d i
  KV_NEW_DISPLAY="" KV_NEW_XVFB_PID=""
  exec 8>>"/tmp/korvel-xvfb-start.$(id -u).lock"
  flock -w 120 8 || fail "no turn to start an Xvfb within 120 s"
  for attempt in $(seq 20); do
    d=$((RANDOM % 800 + 100))
    [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ] || continue
    # The server must not inherit the lock, or it would hold it for its whole life.
    Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp -noreset 8>&- >"$log" 2>&1 &
    KV_NEW_XVFB_PID=$!
    for i in $(seq 200); do
      kill -0 "$KV_NEW_XVFB_PID" 2>/dev/null || break
      if [ "$( { tr -d ' \n' <"/tmp/.X$d-lock"; } 2>/dev/null)" = "$KV_NEW_XVFB_PID" ] &&
        [ -S "/tmp/.X11-unix/X$d" ] && xdpyinfo -display ":$d" >/dev/null 2>&1 8>&-; then
        KV_NEW_DISPLAY=":$d"
        exec 8>&-
        return 0
      fi
      sleep 0.05
    done
    kill "$KV_NEW_XVFB_PID" 2>/dev/null || true
    wait "$KV_NEW_XVFB_PID" 2>/dev/null || true
    KV_NEW_XVFB_PID=""
  done
  exec 8>&-
  fail "no Xvfb could be started"
}

# The test's X server; sets DISPLAY for the rest of the script.
start_xvfb() {
  xvfb_on_free_display "$KV_TMP/xvfb.log"
  KV_XVFB_PID=$KV_NEW_XVFB_PID
  export DISPLAY=$KV_NEW_DISPLAY
  unset WAYLAND_DISPLAY
  log "Xvfb on $DISPLAY"
}

# Korvel in its own directory with the two font files, output kept in $KV_TMP; arguments
# go to Korvel.
start_korvel() {
  cp "$KV_BUILD/HELVE.FON" "$KV_BUILD/TMSRE.FON" "$KV_RUN/"
  (cd "$KV_RUN" && exec "$KV_BUILD/korvel" "$@" >"$KV_TMP/korvel.out" 2>"$KV_TMP/korvel.err") &
  KV_PID=$!
  log "korvel pid $KV_PID"
}

korvel_running() { [ -n "$KV_PID" ] && kill -0 "$KV_PID" 2>/dev/null; }

# Waits for Korvel's window and reads its geometry: the scale and the letterbox. The window
# may be replaced while the program sets up its renderer: a window that is gone again before
# its geometry is read is searched for anew.
wait_for_window() {
  local limit=${1:-10} i geometry
  KV_WID=""
  for i in $(seq $((limit * 20))); do
    korvel_running || fail "korvel ended before its window appeared"
    KV_WID=$(xdotool search --onlyvisible --name '^Korvel$' 2>/dev/null | tail -n 1 || true)
    if [ -n "$KV_WID" ] && geometry=$(xdotool getwindowgeometry --shell "$KV_WID" 2>/dev/null); then
      break
    fi
    KV_WID=""
    sleep 0.05
  done
  [ -n "$KV_WID" ] || fail "no Korvel window within $limit s"
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$geometry"
  KV_WX=$X KV_WY=$Y KV_WW=$WIDTH KV_WH=$HEIGHT
  local sx=$((KV_WW / 640)) sy=$((KV_WH / 480))
  KV_SCALE=$((sx < sy ? sx : sy))
  [ "$KV_SCALE" -ge 1 ] || KV_SCALE=1
  KV_OX=$(((KV_WW - 640 * KV_SCALE) / 2))
  KV_OY=$(((KV_WH - 480 * KV_SCALE) / 2))
  xdotool windowfocus "$KV_WID" 2>/dev/null || true
  log "window $KV_WID at $KV_WX,$KV_WY ${KV_WW}x$KV_WH, scale $KV_SCALE"
}

# Window coordinates of the centre of framebuffer pixel (x, y).
fb_to_window() {
  echo "$((KV_OX + $1 * KV_SCALE + KV_SCALE / 2)) $((KV_OY + $2 * KV_SCALE + KV_SCALE / 2))"
}

# Screen (root) coordinates of the centre of framebuffer pixel (x, y).
fb_to_screen() {
  local w
  read -r -a w <<<"$(fb_to_window "$1" "$2")"
  echo "$((KV_WX + w[0])) $((KV_WY + w[1]))"
}

# Pointer onto framebuffer pixel (x, y).
move_fb() {
  local w
  read -r -a w <<<"$(fb_to_window "$1" "$2")"
  xdotool mousemove --window "$KV_WID" "${w[0]}" "${w[1]}"
}

# Click at framebuffer pixel (x, y) with button $3 (1 left, the default; 3 right).
click_fb() {
  local w
  read -r -a w <<<"$(fb_to_window "$1" "$2")"
  xdotool mousemove --window "$KV_WID" "${w[0]}" "${w[1]}" click --delay 0 "${3:-1}"
}

# Both buttons down together at framebuffer pixel (x, y), then both up (Quit).
click_both_fb() {
  local w
  read -r -a w <<<"$(fb_to_window "$1" "$2")"
  xdotool mousemove --window "$KV_WID" "${w[0]}" "${w[1]}" mousedown 1 mousedown 3 \
    sleep 0.1 mouseup 1 mouseup 3
}

# Keys, as xdotool names them (Return, Escape, alt+a, F1, x ...), to the focused window.
key() { xdotool key --delay 20 "$@"; }

# Types a text into the focused window.
type_text() { xdotool type --delay 20 "$1"; }

# A picture of the whole X screen; prints the file name ($1, default a new file in $KV_TMP).
KV_SHOTS=0
screenshot() {
  local file=${1:-}
  if [ -z "$file" ]; then
    KV_SHOTS=$((KV_SHOTS + 1))
    file="$KV_TMP/shot$KV_SHOTS.png"
  fi
  import -window root "$file"
  echo "$file"
}

# The colour (RRGGBB, upper-case hex) shown for framebuffer pixel (x, y), from screenshot $3
# (a new one when not given).
pixel_at_fb() {
  local shot=${3:-} s
  [ -n "$shot" ] || shot=$(screenshot)
  read -r -a s <<<"$(fb_to_screen "$1" "$2")"
  convert "$shot" -format "%[hex:p{${s[0]},${s[1]}}]" info: | cut -c1-6 | tr 'a-f' 'A-F'
}

# How many screen pixels of colour $5 (RRGGBB) the framebuffer rectangle at (x, y) of
# w x h pixels shows (a framebuffer pixel counts scale^2 times), from screenshot $6 (a new
# one when not given).
count_colour_fb() {
  local shot=${6:-} n
  [ -n "$shot" ] || shot=$(screenshot)
  local X=$((KV_WX + KV_OX + $1 * KV_SCALE)) Y=$((KV_WY + KV_OY + $2 * KV_SCALE))
  n=$(convert "$shot" -crop "$(($3 * KV_SCALE))x$(($4 * KV_SCALE))+$X+$Y" +repage \
    -format %c histogram:info: | grep -i "#$5\b" | awk '{ sub(":", "", $1); s += $1 } END { print s + 0 }')
  echo "$n"
}

# Waits (up to $7 seconds, default 5) until the framebuffer rectangle (x, y, w, h) shows
# at least $6 screen pixels of colour $5. Returns non-zero when it does not.
wait_for_colour_fb() {
  local limit=${7:-5} i
  for i in $(seq $((limit * 5))); do
    [ "$(count_colour_fb "$1" "$2" "$3" "$4" "$5")" -ge "$6" ] && return 0
    korvel_running || fail "korvel ended while waiting for $5 in ($1, $2, $3, $4)"
    sleep 0.2
  done
  return 1
}

# Waits (up to $4 seconds, default 5) until framebuffer pixel (x, y) shows colour $3.
wait_for_pixel_fb() {
  local limit=${4:-5} i got=""
  for i in $(seq $((limit * 5))); do
    got=$(pixel_at_fb "$1" "$2")
    [ "$got" = "$3" ] && return 0
    korvel_running || fail "korvel ended while waiting for $3 at ($1, $2)"
    sleep 0.2
  done
  fail "pixel ($1, $2) is $got, not $3, after $limit s"
}

# Waits (up to $1 seconds, default 2) for Korvel to end; its status goes to KV_STATUS.
# Returns non-zero when it is still running.
wait_exit() {
  local limit=${1:-2} i
  for i in $(seq $((limit * 50))); do
    if ! korvel_running; then
      KV_STATUS=0
      wait "$KV_PID" || KV_STATUS=$?
      KV_PID=""
      return 0
    fi
    sleep 0.02
  done
  return 1
}

# Asks the window to close, as a window manager's close button does.
close_window() {
  local tool="$KV_TMP/close_window"
  [ -x "$tool" ] || cc -O1 -o "$tool" "$KV_SOURCE/tests/xvfb/close_window.c" -lX11 ||
    fail "cannot build close_window"
  "$tool" "$KV_WID"
}

# CPU time (user + system) of Korvel so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$KV_PID/stat"; }
