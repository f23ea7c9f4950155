#!/usr/bin/env bash
# Measures what the safe save costs the pilot, in a folder of 100,000 files beside an empty
# one, in the same run, alternating which folder goes first, as min and median of the rounds
# with the ratio of the medians and their difference:
#   - start-up: `korvel --check SAMPLE` (fonts, type file, the look for an interrupted save,
#     the worksheet loaded), from exec to exit;
#   - Save: one Save of a worksheet pair through the Save command (the save driver), from exec
#     to exit;
#   - start-up again in folders that hold the aircraft-type and settings files (found by their
#     exact names; without them, a large folder is asked for every spelling of their names);
#   - each beside tools/save_reference.c, a bare C program making the same system calls on the
#     same folder and nothing else: where Korvel's difference between the folders is the
#     reference's, it is what those calls cost the file system, not Korvel's own work;
#   - the window's start-up, exec to the title on the screen, from an installed tree under a
#     private Xvfb, in both forms of both folders (left out without Xvfb and xdotool);
#   - "spell": the reference's start-up trying every spelling by case in both folders (as
#     Korvel does only in a large one), which tells the cost of the look-ups by case from the
#     cost of the folder's size.
# Then the two-program rounds of tests/save_two_windows_test.sh (a save stopped between its
# renames, then start-ups and Saves by four programs at once) for the given number of rounds.
#
# Usage: tools/measure-saves.sh [build dir] [rounds] [two-program rounds] [window rounds]
#        (defaults: build, 31, 2000, 11; each window start then waits until the ended
#        program is reaped, which can take a second or two where init reaps late)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-31}
race_rounds=${3:-2000}
window_rounds=${4:-11}
korvel=$build/korvel
driver=$build/tests/korvel_save_driver
[ -x "$korvel" ] && [ -x "$driver" ] || { echo "build $build first (with tests)" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvel-measure-saves.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
reference=$tmp/save_reference
cc -O2 -o "$reference" "$root/tools/save_reference.c" || { echo "cannot build save_reference" >&2; exit 1; }
# Each folder also in a second form, kept/, that holds the aircraft-type and settings files
# Korvel writes once the pilot has chosen a type and units: found by their exact names, they
# need no look-up by case.
for d in empty crowd kept/empty kept/crowd; do
  mkdir -p "$tmp/$d"
  cp "$root/tests/batch_data/SAMPLE.cp" "$root/tests/batch_data/SAMPLE.nvg" "$tmp/$d/"
done
for d in crowd kept/crowd; do (cd "$tmp/$d" && seq -f 'file%06g.dat' 0 99999 | xargs touch); done
for d in empty crowd; do
  "$driver" seed "$tmp/$d" >/dev/null
  printf ' 2 \r\n' >"$tmp/kept/$d/actyp.nav"
  printf 'units.fuel=gal\n' >"$tmp/kept/$d/korvel.cfg"
done

# Microseconds that "$@" takes, run in folder $1 (the shell's own clock: no process to read it).
time_in() {
  local dir=$1 t0 t1
  shift
  t0=${EPOCHREALTIME/[.,]/}
  (cd "$dir" && "$@" >/dev/null 2>&1) || true
  t1=${EPOCHREALTIME/[.,]/}
  echo $((t1 - t0))
}
declare -A samples
for ((i = 0; i < rounds; i++)); do
  order=(empty crowd)
  ((i % 2 == 0)) || order=(crowd empty)
  for d in "${order[@]}"; do
    samples[start.$d]+="$(time_in "$tmp/$d" "$korvel" --check SAMPLE) "
    samples[start-kept.$d]+="$(time_in "$tmp/kept/$d" "$korvel" --check SAMPLE) "
    samples[start-ref.$d]+="$(time_in "$tmp/$d" "$reference" start "$tmp/$d") "
    samples[spell-ref.$d]+="$(time_in "$tmp/$d" "$reference" spell "$tmp/$d") "
    samples[save.$d]+="$(time_in "$tmp/$d" "$driver" save "$tmp/$d") "
    samples[save-ref.$d]+="$(time_in "$tmp/$d" "$reference" save "$tmp/$d") "
  done
done
stats() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { printf "%d %d", v[1], v[int((NR + 1) / 2)] }'; }
echo "$rounds rounds; times in microseconds"
printf '%-22s %16s %18s %6s %11s\n' "" "empty: min median" "100,000: min median" ratio "difference"
row() {
  local label=$1 what=$2 emin emed cmin cmed
  read -r emin emed <<<"$(stats <<<"${samples[$what.empty]}")"
  read -r cmin cmed <<<"$(stats <<<"${samples[$what.crowd]}")"
  printf '%-22s %7d %8d %9d %9d %6.2f %+11d\n' "$label" "$emin" "$emed" "$cmin" "$cmed" \
    "$(awk -v a="$cmed" -v b="$emed" 'BEGIN { print a / b }')" $((cmed - emed))
}
row "start-up" start
row "start-up, bare C" start-ref
row "start-up, files kept" start-kept
row "spell, bare C" spell-ref
row "Save" save
row "Save, bare C" save-ref
# The window, as the pilot starts it: exec to the title on the screen (tools/startup_probe.c)
# from an installed tree, so the fonts come from where they were installed and are looked for
# by case in the folder first, under a private Xvfb; skipped without one.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  (
    source "$root/tests/xvfb/journey_lib.sh" "$build" "$root"
    cc -O2 -o "$KV_TMP/startup_probe" "$root/tools/startup_probe.c" -lX11 ||
      fail "cannot build startup_probe"
    cmake --install "$build" --prefix "$KV_TMP/inst" >/dev/null || fail "cannot install"
    start_xvfb
    echo "$window_rounds rounds of the window"
    for ((i = 0; i < window_rounds; i++)); do
      order=(empty crowd)
      ((i % 2 == 0)) || order=(crowd empty)
      for d in "${order[@]}"; do
        for form in window window-kept; do
          folder=$tmp/$d
          [ "$form" = window ] || folder=$tmp/kept/$d
          read -r pid ms < <("$KV_TMP/startup_probe" "$KV_TMP/inst/bin/korvel" "$folder" 10000) ||
            fail "$folder: no title on the screen"
          stop_pid "$pid"
          rm -f "$folder/korvel.out" "$folder/korvel.err"
          samples[$form.$d]+="$(awk -v m="$ms" 'BEGIN { printf "%d", m * 1000 }') "
        done
      done
    done
    row "window start-up" window
    row "the same, files kept" window-kept
  )
else
  echo "no Xvfb and xdotool: the window's start-up left out"
fi
echo "two-program rounds: $race_rounds"
bash "$root/tests/save_two_windows_test.sh" "$driver" "$race_rounds" 2>/dev/null | tail -5
