#!/usr/bin/env bash
# Measures what the pilot waits for, in the real window under a private Xvfb (1280 x 1024,
# so scale 2), side by side with the bare SDL window of the build (tools/bare_window: the
# same window and renderer, one frame, then SDL_WaitEvent; each click or key presents a new
# frame at once, a click also writes its lpt1.pdf). Every figure is taken in every round,
# for Korvel and for the bare window alike, and printed as min and median over the rounds
# with the ratio of the medians:
#   - exec to the title on the screen (the first frame showing the title band);
#   - the same from an installed tree in an empty folder and in one of 100,000 files;
#   - a click on Print until lpt1.pdf is written (bare: a click until its file is written);
#   - a click on a cell until the editor takes keys, seen as its block cursor (bare: a
#     click until its next frame);
#   - a key in the number editor until its digit shows (bare: a key until its next frame);
#   - wake-ups (context switches of all threads) and CPU while the introduction fades out
#     and while "File saved" shows (bare: while it waits, over the same time);
#   - CPU and wake-ups while the worksheet waits for input, Korvel and the bare window at the
#     same time;
#   - the pointer moved over the worksheet by XTest at 125 and at 1000 motions a second (a
#     mouse of that report rate): CPU and frames presented a second, each counted as a
#     drawing into the window through the DAMAGE extension (bare: the same motions over its
#     window, which takes every motion event and presents nothing for it);
#   - bursts of 40 characters typed into a check point name, at once and at 20 a second,
#     while the program is busy (stopped) and while it reads: how many of them the name
#     holds (the first round only);
#   - peak memory (VmHWM) of the session.
# The times include starting xdotool, the same for both programs.
# Then, without a display, the batch modes beside tools/batch_reference.c (a C program that
# reads the worksheet pair and writes its bytes): one --csv, --check and --print of the
# sample worksheet (the median of 20 runs in each round), and 1,000 worksheets printed in one
# call against the reference run 1,000 times by a shell loop. The single runs are in the
# folder of the 1,000 (a large folder, where a name missing in its exact spelling is looked
# for in each spelling by case) and also in a folder of the sample alone, where --print is
# also timed with its PDF to standard output, as the reference writes (no file to make
# lasting, so none of the flushes). Also the reference built as C++, which loads the C++
# runtime and nothing else (what any C++ program pays before its first line), and the shared
# objects that one --csv and one --print load, beside the reference's.
#
# Usage: tools/measure.sh [build dir] [rounds] [idle seconds] [hover seconds]
#        (defaults: build, 5, 30, 5)
# KORVEL_BARE_WINDOW names another bare window program (to measure an older build).
# KORVEL_MEASURE=batch measures the batch rows only (no display needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# The README's build makes only the program; the bare window to measure it against is
# made here when missing.
cmake --build "$build" --target korvel bare_window >/dev/null
rounds=${2:-5}
idle=${3:-30}
hover=${4:-5}
window=true
[ "${KORVEL_MEASURE:-}" = batch ] && window=false
source "$root/tests/xvfb/journey_lib.sh" "$build" "$root"

cc -O2 -o "$KV_TMP/run_probe" "$root/tools/run_probe.c" || fail "cannot build run_probe"
cc -O2 -o "$KV_TMP/batch_reference" "$root/tools/batch_reference.c" ||
  fail "cannot build batch_reference"
# The same program built as C++, so that it loads the C++ runtime (libstdc++, libgcc_s, libm)
# as every C++ program does: the floor of any C++ program's batch run.
c++ -O2 -x c++ -o "$KV_TMP/batch_reference_cxx" "$root/tools/batch_reference.c" \
  -Wl,--no-as-needed -lstdc++ || fail "cannot build batch_reference as C++"
if $window; then
  bare=${KORVEL_BARE_WINDOW:-$build/tools/bare_window}
  [ -x "$bare" ] || fail "no $bare: build the project first"
  cc -O2 -o "$KV_TMP/startup_probe" "$root/tools/startup_probe.c" -lX11 || fail "cannot build startup_probe"
  cc -O2 -o "$KV_TMP/input_probe" "$root/tools/input_probe.c" -lX11 || fail "cannot build input_probe"
  cc -O2 -o "$KV_TMP/hover_probe" "$root/tools/hover_probe.c" -lX11 -lXtst -lXdamage ||
    fail "cannot build hover_probe"
  # An installed tree, so that the fonts are found where they were installed and not in the
  # folder Korvel runs in.
  cmake --install "$build" --prefix "$KV_TMP/inst" >/dev/null || fail "cannot install"
  mkdir -p "$KV_TMP/empty" "$KV_TMP/crowd"
  (cd "$KV_TMP/crowd" && seq -f 'file%06g.dat' 0 99999 | xargs touch)
  cp "$KV_BUILD/HELVE.FON" "$KV_BUILD/TMSRE.FON" "$KV_RUN/"
fi
results="$KV_TMP/results"
: >"$results"
note() { echo "$1 $2" >>"$results"; }

if $window; then
start_xvfb
# A second server for the bare window that waits beside Korvel during the idle stretch, so
# that it covers nothing of Korvel's window.
xvfb_on_free_display /dev/null
second_display=${KV_NEW_DISPLAY#:}
second_xvfb=$KV_NEW_XVFB_PID
trap 'rc=$?; kill "$second_xvfb" 2>/dev/null || true; (exit $rc); stop_all' EXIT

# Ends a program that this script started through a probe (not a child of this shell).
stop_pid() {
  kill "$1" 2>/dev/null || true
  local i
  for i in $(seq 200); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.02; done
  kill -9 "$1" 2>/dev/null || true
}

# Context switches of all threads of process $1 so far (each one a wake-up or a preemption).
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
ticks_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Wake-ups a second and CPU % of process $1 over $2 seconds; notes them as $3.wake, $3.cpu.
sample_wait() {
  local pid=$1 s=$2 name=$3 w0 w1 t0 t1 hz
  hz=$(getconf CLK_TCK)
  w0=$(wakeups "$pid") t0=$(ticks_of "$pid")
  sleep "$s"
  w1=$(wakeups "$pid") t1=$(ticks_of "$pid")
  note "$name.wake" "$(awk -v a="$w0" -v b="$w1" -v s="$s" 'BEGIN { printf "%.0f", (b - a) / s }')"
  note "$name.cpu" "$(awk -v a="$t0" -v b="$t1" -v s="$s" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / s }')"
}

# CPU % and presents a second of process $1 while the pointer sweeps 400 pixels from
# framebuffer pixel (100, 200) at 125 and at 1000 motions a second; notes them as
# $2.hover125.cpu, $2.hover125.fps and so on.
sample_hover() {
  local sx sy hz cpu fps rest
  read -r sx sy <<<"$(fb_to_screen 100 200)"
  for hz in 125 1000; do
    read -r cpu fps rest < <("$KV_TMP/hover_probe" "$1" "$sx" "$sy" $((400 * KV_SCALE)) "$hz" "$hover") ||
      fail "$2: hover_probe failed"
    note "$2.hover$hz.cpu" "$cpu"
    note "$2.hover$hz.fps" "$fps"
  done
}

# Exec to the title on the screen for program $1 run in folder $2; notes it as $3.
startup() {
  local pid ms
  read -r pid ms < <("$KV_TMP/startup_probe" "$1" "$2" 10000) || fail "$3: no title on the screen"
  note "$3" "$ms"
  stop_pid "$pid"
  rm -f "$2/korvel.out" "$2/korvel.err"
}

# Screen rectangle of a framebuffer rectangle x y w h, as input_probe takes it.
screen_rect() {
  echo "$((KV_WX + KV_OX + $1 * KV_SCALE)) $((KV_WY + KV_OY + $2 * KV_SCALE)) $(($3 * KV_SCALE)) $(($4 * KV_SCALE))"
}
probe_screen() {
  local rect
  read -r -a rect <<<"$(screen_rect "$1" "$2" "$3" "$4")"
  shift 4
  "$KV_TMP/input_probe" screen "${rect[@]}" "$@"
}

# Characters of check point name $2 (1..12) in worksheet name file $1.
name_in_file() { dd if="$1" bs=1 skip=$((7 + 50 * ($2 - 1))) count=50 2>/dev/null | tr -d ' \0'; }

# The number field's first cell (text row 8, column 71): the cursor block is light green;
# a digit is cyan in the cell's upper rows, where the field's underscore has no pixel.
readonly FIELD_X=560 FIELD_Y=112 GPH_X=520 GPH_Y=72 PRINT_X=592 PRINT_Y=288
readonly SAVE_X=592 SAVE_Y=208

korvel_round() {
  local round=$1 i ms
  start_korvel
  wait_for_window
  # The fade-out of the introduction: a key once its text is up, then 2 s of the fade.
  wait_for_colour_fb 0 48 640 432 "$C_YELLOW" 2000 15 || fail "no introduction"
  move_fb "$PARK_X" "$PARK_Y"
  dismiss_introduction_with_key space
  sample_wait "$KV_PID" 2 korvel.fade
  # A bare window waiting beside it over the idle stretch below.
  (cd "$KV_TMP/empty" && DISPLAY=":$second_display" exec "$bare" >/dev/null 2>&1) &
  local bare_pid=$!
  wait_for_colour_fb 0 48 640 432 "$C_RED" 4000 15 || fail "no worksheet"
  wait_main_loop

  for i in 1 2 3; do
    # A click on the fuel flow until the editor takes keys, then a key until it shows.
    move_fb "$GPH_X" "$GPH_Y"
    sleep 0.3
    ms=$(probe_screen "$FIELD_X" "$FIELD_Y" 8 16 "$C_GREEN" -- xdotool click --delay 0 1) ||
      fail "the number editor did not open"
    note korvel.click "$ms"
    sleep 0.2
    ms=$(probe_screen "$FIELD_X" $((FIELD_Y + 1)) 8 9 "$C_CYAN" -- xdotool key 4) ||
      fail "the digit did not show"
    note korvel.key "$ms"
    keys BackSpace Return
    wait_main_loop
  done

  for i in 1 2 3; do
    move_fb "$PRINT_X" "$PRINT_Y"
    sleep 0.3
    ms=$("$KV_TMP/input_probe" file "$KV_RUN/lpt1.pdf" -- xdotool click --delay 0 1) ||
      fail "Print wrote no lpt1.pdf"
    note korvel.print "$ms"
    sleep 0.3
  done

  if [ "$round" -eq 1 ]; then
    # Bursts of 40 characters into check points 2 to 4: typed at once while the program is
    # busy (stopped, so that the whole burst is waiting when it reads on), typed at 20 a
    # second over two seconds in which it is busy, and typed at 20 a second.
    local burst k
    burst=$(printf 'i%.0s' $(seq 40))
    for k in 2 3 4; do
      click_fb 76 $((32 * k + 75))
      sleep 0.5
      case $k in
        2) kill -STOP "$KV_PID"; xdotool type --delay 0 "$burst"; kill -CONT "$KV_PID" ;;
        3) kill -STOP "$KV_PID"; xdotool type --delay 50 "$burst"; kill -CONT "$KV_PID" ;;
        4) xdotool type --delay 50 "$burst" ;;
      esac
      sleep 1
      keys Return
      wait_main_loop
    done
  fi

  # Save: the "File saved" message waits 2 s.
  click_command "$ROW_SAVE"
  wait_until 5 "the file prompt" has_colour 552 120 80 12 "$C_GREEN"
  typed BURST
  keys Return
  wait_until 5 "File saved" has_colour 556 108 84 24 "$C_CYAN"
  sample_wait "$KV_PID" 1.5 korvel.saved
  wait_main_loop
  if [ "$round" -eq 1 ]; then
    note burst.once "$(name_in_file "$KV_RUN/BURST.cp" 2 | wc -c)"
    note burst.busy "$(name_in_file "$KV_RUN/BURST.cp" 3 | wc -c)"
    note burst.20hz "$(name_in_file "$KV_RUN/BURST.cp" 4 | wc -c)"
  fi

  # Idle on the worksheet, the bare window waiting at the same time.
  park
  sleep 2
  local hz k0 k1 b0 b1 kw0 kw1 bw0 bw1
  hz=$(getconf CLK_TCK)
  k0=$(ticks_of "$KV_PID") b0=$(ticks_of "$bare_pid")
  kw0=$(wakeups "$KV_PID") bw0=$(wakeups "$bare_pid")
  sleep "$idle"
  k1=$(ticks_of "$KV_PID") b1=$(ticks_of "$bare_pid")
  kw1=$(wakeups "$KV_PID") bw1=$(wakeups "$bare_pid")
  note korvel.idle "$(awk -v a="$k0" -v b="$k1" -v s="$idle" -v hz="$hz" 'BEGIN { printf "%.3f", 100 * (b - a) / hz / s }')"
  note bare.idle "$(awk -v a="$b0" -v b="$b1" -v s="$idle" -v hz="$hz" 'BEGIN { printf "%.3f", 100 * (b - a) / hz / s }')"
  note korvel.idle.wake "$(awk -v a="$kw0" -v b="$kw1" -v s="$idle" 'BEGIN { printf "%.2f", (b - a) / s }')"
  note bare.idle.wake "$(awk -v a="$bw0" -v b="$bw1" -v s="$idle" 'BEGIN { printf "%.2f", (b - a) / s }')"
  sample_hover "$KV_PID" korvel
  note bare.hwm "$(awk '/^VmHWM:/ { print $2 }' "/proc/$bare_pid/status")"
  note korvel.hwm "$(awk '/^VmHWM:/ { print $2 }' "/proc/$KV_PID/status")"
  kill "$bare_pid" 2>/dev/null || true
  wait "$bare_pid" 2>/dev/null || true
  kill "$KV_PID" 2>/dev/null || true
  wait "$KV_PID" 2>/dev/null || true
  KV_PID=""
  rm -f "$KV_RUN"/BURST.* "$KV_RUN/lpt1".*
}

bare_round() {
  local i ms
  (cd "$KV_TMP/empty" && exec "$bare" >"$KV_TMP/korvel.out" 2>"$KV_TMP/korvel.err") &
  KV_PID=$!
  wait_for_window
  sample_wait "$KV_PID" 2 bare.fade
  sample_wait "$KV_PID" 1.5 bare.saved
  move_fb 320 300
  sleep 0.3
  for i in 1 2 3; do
    ms=$(probe_screen 300 280 40 40 -- xdotool click --delay 0 1) || fail "the bare window shows no click"
    note bare.click "$ms"
    sleep 0.2
    ms=$(probe_screen 300 280 40 40 -- xdotool key 4) || fail "the bare window shows no key"
    note bare.key "$ms"
    sleep 0.2
    ms=$("$KV_TMP/input_probe" file "$KV_TMP/empty/lpt1.pdf" -- xdotool click --delay 0 1) ||
      fail "the bare window wrote no file"
    note bare.print "$ms"
    sleep 0.2
  done
  sample_hover "$KV_PID" bare
  kill "$KV_PID" 2>/dev/null || true
  wait "$KV_PID" 2>/dev/null || true
  KV_PID=""
}

for round in $(seq "$rounds"); do
  log "round $round of $rounds"
  startup "$build/korvel" "$KV_RUN" korvel.start
  startup "$bare" "$KV_TMP/empty" bare.start
  startup "$KV_TMP/inst/bin/korvel" "$KV_TMP/empty" korvel.start_empty
  startup "$KV_TMP/inst/bin/korvel" "$KV_TMP/crowd" korvel.start_crowd
  korvel_round "$round"
  bare_round
done
fi

# The batch modes beside the reference, in a folder of the sample and 1,000 copies of it.
batch="$KV_TMP/batch" alone="$KV_TMP/alone"
mkdir -p "$batch" "$alone"
cp "$root/tests/batch_data/SAMPLE.cp" "$root/tests/batch_data/SAMPLE.nvg" "$batch/"
cp "$root/tests/batch_data/SAMPLE.cp" "$root/tests/batch_data/SAMPLE.nvg" "$alone/"
names=()
for i in $(seq -w 0 999); do
  cp "$batch/SAMPLE.cp" "$batch/W$i.cp"
  cp "$batch/SAMPLE.nvg" "$batch/W$i.nvg"
  names+=("W$i")
done
median_of() { "$KV_TMP/run_probe" "$@" | awk '{ print $2 }'; }
seconds_of() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null || return 1
  t1=$(date +%s%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", (b - a) / 1e9 }'
}
# The shared objects program $1 loads when run with the other arguments in the batch folder
# (the loader's own record of them).
objects_loaded() {
  rm -f "$KV_TMP"/ld.*
  (cd "$batch" && LD_DEBUG=libs LD_DEBUG_OUTPUT="$KV_TMP/ld" "$@" >/dev/null 2>&1) || true
  cat "$KV_TMP"/ld.* | grep -c 'calling init:' || true
}
note objects.csv "$(objects_loaded "$build/korvel" --csv SAMPLE)"
note objects.print "$(objects_loaded "$build/korvel" --print SAMPLE -o "$KV_TMP/objects.pdf")"
note objects.reference "$(objects_loaded "$KV_TMP/batch_reference" SAMPLE)"
for round in $(seq "$rounds"); do
  log "batch round $round of $rounds"
  note batch.csv_alone "$(cd "$alone" && median_of 20 -- "$build/korvel" --csv SAMPLE)"
  note batch.check_alone "$(cd "$alone" && median_of 20 -- "$build/korvel" --check SAMPLE)"
  note batch.print_alone "$(cd "$alone" && median_of 20 -- "$build/korvel" --print SAMPLE)"
  # The same page to standard output, as the reference writes: no file made lasting.
  note batch.print_stdout "$(cd "$alone" && median_of 20 -- "$build/korvel" --print SAMPLE -o -)"
  note reference.alone "$(cd "$alone" && median_of 20 -- "$KV_TMP/batch_reference" SAMPLE)"
  (
    cd "$batch"
    for mode in csv check print; do
      note "batch.$mode" "$(median_of 20 -- "$build/korvel" "--$mode" SAMPLE)"
    done
    note reference.one "$(median_of 20 -- "$KV_TMP/batch_reference" SAMPLE)"
    note reference.cxx "$(median_of 20 -- "$KV_TMP/batch_reference_cxx" SAMPLE)"
    # One call for all (an older build that takes one name only leaves the row empty).
    if s=$(seconds_of "$build/korvel" --print "${names[@]}"); then note korvel.print1000 "$s"; fi
    note reference.loop1000 "$(seconds_of sh -c 'for n in "$@"; do "$0" "$n"; done' \
      "$KV_TMP/batch_reference" "${names[@]}")"
    rm -f ./*.pdf
  )
done

# min, median of metric $1 ("-" when none).
stats() {
  awk -v m="$1" '$1 == m { print $2 }' "$results" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) { print "- -"; exit }
           med = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
           printf "%g %g\n", v[1], med }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 > 0) printf "%.2f x", a / b; else print "-" }'; }
row() { printf '| %-46s | %-17s | %-17s | %-8s | %-26s |\n' "$@"; }
line() {
  local k b
  read -r -a k <<<"$(stats "$2")"
  read -r -a b <<<"$(stats "$3")"
  row "$1" "${k[0]} / ${k[1]}" "${b[0]} / ${b[1]}" "$(ratio "${k[1]}" "${b[1]}")" "$4"
}

if $window; then
echo
echo "Real window, Xvfb 1280 x 1024 (scale 2), $rounds rounds; min / median; ratio of the medians"
row "figure" "Korvel" "bare SDL window" "ratio" "goal"
row "----" "----" "----" "----" "----"
line "start-up to the title on the screen (ms)" korvel.start bare.start "<= 1.3 x"
line "a click on Print until lpt1.pdf is written (ms)" korvel.print bare.print "< 20 ms"
line "a click on a cell until the editor takes keys (ms)" korvel.click bare.click "one frame (16.7 ms)"
line "a key in the number editor until it shows (ms)" korvel.key bare.key "<= 2 x"
line "wake-ups a second while a fade runs" korvel.fade.wake bare.fade.wake "<= 60"
line "  CPU % of a core meanwhile" korvel.fade.cpu bare.fade.cpu ""
line "wake-ups a second while \"File saved\" shows" korvel.saved.wake bare.saved.wake "<= 60"
line "  CPU % of a core meanwhile" korvel.saved.cpu bare.saved.cpu ""
line "start-up in 100,000 files / in an empty folder (ms)" korvel.start_crowd korvel.start_empty "<= 1.1 x"
line "idle CPU on the worksheet over $idle s (% of a core)" korvel.idle bare.idle "< 0.05 %"
line "  wake-ups a second meanwhile" korvel.idle.wake bare.idle.wake "0"
line "hover at 125 Hz: CPU % of a core" korvel.hover125.cpu bare.hover125.cpu "<= 3 x"
line "  frames presented a second" korvel.hover125.fps bare.hover125.fps "<= refresh"
line "hover at 1000 Hz: CPU % of a core" korvel.hover1000.cpu bare.hover1000.cpu "<= 3 x"
line "  frames presented a second" korvel.hover1000.fps bare.hover1000.fps "<= refresh"
line "peak memory, VmHWM (kB)" korvel.hwm bare.hwm ""
echo
echo "Key bursts of 40 characters into a check point name, characters kept: typed at once while" \
  "the program is busy $(stats burst.once | cut -d' ' -f1), at 20 a second while it is busy" \
  "$(stats burst.busy | cut -d' ' -f1), at 20 a second $(stats burst.20hz | cut -d' ' -f1)."
echo "The 100,000-file row compares Korvel with itself: installed, its fonts elsewhere."
fi
echo
echo "Batch runs without a display beside a C program that reads the pair and writes it," \
  "$rounds rounds; min / median of the rounds' medians (ms, or s for the 1,000)"
row "figure" "Korvel" "C reference" "ratio" "goal"
row "----" "----" "----" "----" "----"
line "one --csv of the sample (ms)" batch.csv reference.one "<= 3 x"
line "  in a folder of the sample alone (ms)" batch.csv_alone reference.alone "<= 3 x"
line "one --check of the sample (ms)" batch.check reference.one "<= 3 x"
line "  in a folder of the sample alone (ms)" batch.check_alone reference.alone "<= 3 x"
line "one --print of the sample (ms)" batch.print reference.one "<= 4 x"
line "  in a folder of the sample alone (ms)" batch.print_alone reference.alone "<= 4 x"
line "  the same, the PDF to standard output (ms)" batch.print_stdout reference.alone ""
line "1,000 printed in one call / its loop (s)" korvel.print1000 reference.loop1000 "<= 3 x"
line "the reference built as C++ (ms)" reference.cxx reference.one "the runtime's floor"
line "shared objects loaded by one --csv" objects.csv objects.reference ""
line "shared objects loaded by one --print" objects.print objects.reference ""
