#!/usr/bin/env bash
# Measures the CPU that Korvel uses while its window waits for input: a private Xvfb, the
# program started from the build directory's font files, the title faded in, then the
# process's user + system time over a quiet stretch.
# Usage: tools/measure-idle.sh [build dir] [seconds]   (defaults: build, 10)
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-10}
source "$root/tests/xvfb/lib.sh" "$build" "$root"

start_xvfb
start_korvel
wait_for_window
wait_for_pixel_fb 635 30 515151 5
sleep 2   # let start-up settle
hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
ticks=$((after - before))
awk -v t="$ticks" -v hz="$hz" -v s="$seconds" 'BEGIN {
  printf "idle CPU over %d s: %d ticks of 1/%d s = %.3f s, %.2f%% of one core\n",
         s, t, hz, t / hz, 100 * t / hz / s }'
