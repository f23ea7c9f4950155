#!/usr/bin/env bash
# Measures what the safe save costs the pilot, in a folder of 100,000 files beside an empty
# one, in the same run and alternating, as min and median of the rounds with the ratio of the
# medians:
#   - start-up: `korvel --check SAMPLE` (fonts, type file, the look for an interrupted save,
#     the worksheet loaded), from exec to exit;
#   - Save: one Save of a worksheet pair through the Save command (the save driver), from exec
#     to exit.
# Then the two-program rounds of tests/save_two_windows_test.sh (a save stopped between its
# renames, then start-ups and Saves by four programs at once) for the given number of rounds.
#
# Usage: tools/measure-saves.sh [build dir] [rounds] [two-program rounds]   (defaults: build, 15, 2000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-15}
race_rounds=${3:-2000}
korvel=$build/korvel
driver=$build/tests/korvel_save_driver
[ -x "$korvel" ] && [ -x "$driver" ] || { echo "build $build first (with tests)" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvel-measure-saves.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/empty" "$tmp/crowd"
(cd "$tmp/crowd" && seq -f 'file%06g.dat' 0 99999 | xargs touch)
for d in empty crowd; do
  cp "$root/tests/batch_data/SAMPLE.cp" "$root/tests/batch_data/SAMPLE.nvg" "$tmp/$d/"
  "$driver" seed "$tmp/$d" >/dev/null
done

now() { date +%s%N; }
# Milliseconds that "$@" takes, run in folder $1.
time_in() {
  local dir=$1 t0 t1
  shift
  t0=$(now)
  (cd "$dir" && "$@" >/dev/null 2>&1) || true
  t1=$(now)
  echo $(( (t1 - t0) / 1000 ))
}
declare -A samples
for ((i = 0; i < rounds; i++)); do
  for d in empty crowd; do
    samples[start.$d]+="$(time_in "$tmp/$d" "$korvel" --check SAMPLE) "
    samples[save.$d]+="$(time_in "$tmp/$d" "$driver" save "$tmp/$d") "
  done
done
stats() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { printf "%d %d", v[1], v[int((NR + 1) / 2)] }'; }
printf '%-10s %22s %22s %8s\n' figure "empty: min median us" "100,000: min median us" ratio
for what in start save; do
  read -r emin emed <<<"$(stats <<<"${samples[$what.empty]}")"
  read -r cmin cmed <<<"$(stats <<<"${samples[$what.crowd]}")"
  printf '%-10s %11d %10d %11d %10d %8.2f\n' "$what" "$emin" "$emed" "$cmin" "$cmed" \
    "$(awk -v a="$cmed" -v b="$emed" 'BEGIN { print a / b }')"
done
echo "two-program rounds: $race_rounds"
bash "$root/tests/save_two_windows_test.sh" "$driver" "$race_rounds" 2>/dev/null | tail -5
