#!/usr/bin/env bash
# `korvel --print NAME -o lpt1.pdf --prn lpt1.prn`, killed at random moments while it writes
# two different prints in turn. After each kill and the next start in the folder, the page
# and its printer stream must be one print: both the earlier one or both the new one.
set -euo pipefail
BUILD=$(cd "${1:?build directory}" && pwd)
SOURCE=$(cd "${2:?source directory}" && pwd)
KORVEL="$BUILD/korvel"
kills=${3:-150}
TMP=$(mktemp -d "${TMPDIR:-/tmp}/korvel-print-kill.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "FAIL: $*" >&2; exit 1; }

dir="$TMP/flights"
mkdir -p "$dir"
cp "$SOURCE/tests/batch_data/SAMPLE.cp" "$SOURCE/tests/batch_data/SAMPLE.nvg" "$dir/"
cp "$BUILD/HELVE.FON" "$BUILD/TMSRE.FON" "$dir/"
# Run in a subshell of its own, which becomes the program, so that a kill reaches it.
print() { cd "$dir" && exec "$KORVEL" --print SAMPLE --type "$1" -o lpt1.pdf --prn lpt1.prn; }
# The two prints (the aircraft type shows on the page), as references.
start=$(date +%s%N)
for t in 1 2; do
  (print "$t") || fail "print with type $t failed"
  cp "$dir/lpt1.prn" "$TMP/$t.prn"
  cp "$dir/lpt1.pdf" "$TMP/$t.pdf"
done
cmp -s "$TMP/1.prn" "$TMP/2.prn" && fail "the two prints are the same"
window=$(( ($(date +%s%N) - start) / 2000000 ))
[ "$window" -ge 20 ] || window=20
deadline=$(( $(date +%s) + 60 ))
whole=0
for ((i = 0; i < kills; i++)); do
  [ "$(date +%s)" -lt "$deadline" ] || { kills=$i; break; }
  print $((i % 2 + 1)) 2>/dev/null &
  pid=$!
  delay=$((RANDOM % (window + 1)))
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  left=$(cat "$dir/.korvel-journal" 2>/dev/null || true)
  (cd "$dir" && "$KORVEL" --check SAMPLE >/dev/null 2>"$TMP/err") || true
  matched=
  for t in 1 2; do
    cmp -s "$dir/lpt1.prn" "$TMP/$t.prn" && cmp -s "$dir/lpt1.pdf" "$TMP/$t.pdf" && matched=$t
  done
  [ -n "$matched" ] || fail "kill $i (at $delay ms) left a page and a stream of different prints" \
    "(record: $left; start-up said: $(cat "$TMP/err"))"
  whole=$((whole + 1))
done
[ -z "$(cd "$dir" && ls -A | grep '^\.')" ] || fail "hidden files are left: $(ls -A "$dir")"
echo "kills: $kills (at 0..$window ms), whole prints after each: $whole"
[ "$kills" -ge 50 ]
