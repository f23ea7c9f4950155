#!/usr/bin/env bash
# Measures Korvel in a real window under a private Xvfb and prints a table: the time from
# exec to the title on the screen (the fade not counted: the first frame that shows the
# title band), the CPU that the main loop uses while the worksheet waits for input, and the
# peak memory of a run that has also printed, and how long a click takes to show. The same figures come from a build whose host
# polls without ever blocking (KORVEL_BUSY_POLL), for comparison; that build is made in
# <build dir>/busy-poll when it is missing or older than the host.
#
# Usage: tools/measure.sh [build dir] [idle seconds]   (defaults: build, 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# One variant: prints "RESULT <start-up ms> <idle CPU %> <idle ticks> <VmHWM kB> <click ms>".
if [ "${1:-}" = --one ]; then
  korvel=$(realpath "$2") build=$3 seconds=$4
  source "$root/tests/xvfb/journey_lib.sh" "$build" "$root"
  start_xvfb
  cp "$KV_BUILD/HELVE.FON" "$KV_BUILD/TMSRE.FON" "$KV_RUN/"
  probe="$KV_TMP/startup_probe"
  cc -O2 -o "$probe" "$root/tools/startup_probe.c" -lX11 || fail "cannot build startup_probe"

  # Start-up, three times; the median counts, the last run goes on.
  times=()
  for run in 1 2 3; do
    read -r KV_PID ms < <("$probe" "$korvel" "$KV_RUN" 10000) || fail "no title on the screen"
    times+=("$ms")
    if [ "$run" -lt 3 ]; then
      kill "$KV_PID"
      while kill -0 "$KV_PID" 2>/dev/null; do sleep 0.02; done
      rm -f "$KV_RUN/korvel.out" "$KV_RUN/korvel.err"
    fi
  done
  startup=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
  log "start-up to title: ${times[*]} ms"

  # The worksheet, past the introduction, with the pointer at rest on no item.
  wait_for_window
  wait_for_colour_fb 0 48 640 432 FFFF00 2000 15 || fail "no introduction"
  click_fb 320 300
  wait_for_colour_fb 0 48 640 432 CB0000 4000 15 || fail "no worksheet"
  move_fb 639 479
  sleep 2

  hz=$(getconf CLK_TCK)
  t0=$(cpu_ticks)
  sleep "$seconds"
  t1=$(cpu_ticks)
  ticks=$((t1 - t0))
  idle=$(awk -v t="$ticks" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')

  # A click on the Calc box until its caption changes on the screen, six times (so Calc
  # ends on again); the pointer rests in the box's corner, away from the caption.
  latency="$KV_TMP/latency_probe"
  cc -O2 -o "$latency" "$root/tools/latency_probe.c" -lX11 || fail "cannot build latency_probe"
  move_fb 616 384
  sleep 0.5
  clicks=()
  for i in 1 2 3 4 5 6; do
    clicks+=("$("$latency" $((KV_WX + KV_OX + 576 * KV_SCALE)) $((KV_WY + KV_OY + 361 * KV_SCALE)) \
      $((36 * KV_SCALE)) $((19 * KV_SCALE)) xdotool click --delay 0 1)") || fail "a click on Calc showed nothing"
    sleep 0.4
  done
  click=$(printf '%s\n' "${clicks[@]}" | sort -n | sed -n 3p)
  log "click to screen: ${clicks[*]} ms"

  # A print too, so that the peak covers the page drawn for the PDF.
  click_fb 592 288
  for i in $(seq 100); do
    [ -s "$KV_RUN/lpt1.pdf" ] && break
    sleep 0.1
  done
  [ -s "$KV_RUN/lpt1.pdf" ] || fail "Print wrote no lpt1.pdf"
  sleep 0.5
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$KV_PID/status")
  echo "RESULT $startup $idle $ticks $hwm $click"
  exit 0
fi

build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
busy="$build/busy-poll"
if [ ! -x "$busy/korvel" ] || [ "$busy/korvel" -ot "$root/platform/sdl_host.cpp" ]; then
  echo "building the busy-poll variant in $busy" >&2
  cmake -S "$root" -B "$busy" -DKORVEL_BUSY_POLL=ON -DKORVEL_BUILD_TESTS=OFF \
    -DKORVEL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE="$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")" >/dev/null
  cmake --build "$busy" -j4 --target korvel >/dev/null
fi

one() { bash "$0" --one "$@" | grep '^RESULT' || echo "RESULT - - - 0 -"; }
read -r _ n_start n_idle n_ticks n_hwm n_click < <(one "$build/korvel" "$build" "$seconds")
read -r _ b_start b_idle b_ticks b_hwm b_click < <(one "$busy/korvel" "$build" "$seconds")
# Korvel draws with SDL's software renderer; for comparison, the OpenGL renderer that SDL
# would otherwise pick, which without a GPU runs on Mesa's llvmpipe.
read -r _ s_start s_idle s_ticks s_hwm s_click < <(SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1 \
  one "$build/korvel" "$build" "$seconds")

mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
row() { printf '| %-44s | %-6s | %-9s | %-9s | %-12s |\n' "$@"; }
row "Measure (real window, Xvfb)" "Goal" "Korvel" "Busy poll" "OpenGL"
row "--------------------------------------------" "------" "---------" "---------" "------------"
row "Start-up to the title (ms, median of 3)" "< 100" "$n_start" "$b_start" "$s_start"
row "Idle main loop over $seconds s (% of one core)" "<= 0.5" "$n_idle" "$b_idle" "$s_idle"
row "  the same in CPU ticks of 1/$(getconf CLK_TCK) s" "" "$n_ticks" "$b_ticks" "$s_ticks"
row "Click to the screen (ms, median of 6)" "<= 17" "$n_click" "$b_click" "$s_click"
row "Peak memory, VmHWM (MB)" "< 40" "$(mb "$n_hwm")" "$(mb "$b_hwm")" "$(mb "$s_hwm")"
echo
echo "Korvel: the normal build; Busy poll: built with -DKORVEL_BUSY_POLL=ON (the host never"
echo "blocks); OpenGL: the normal build with SDL_RENDER_DRIVER=opengl (under Xvfb that is"
echo "Mesa's software rasteriser)."
