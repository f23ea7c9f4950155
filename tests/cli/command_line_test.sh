#!/usr/bin/env bash
# The built program's command line, run as a pilot or a script runs it, without any display:
# --help and --version, usage errors, the worksheet name checked before the window opens,
# -C, and the batch modes with their exit statuses and messages.
set -euo pipefail
BUILD=$(cd "${1:?build directory}" && pwd)
SOURCE=$(cd "${2:?source directory}" && pwd)
KORVEL="$BUILD/korvel"
TMP=$(mktemp -d "${TMPDIR:-/tmp}/korvel-cli.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11  # never an off-screen window

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs korvel in directory $1 with the other arguments; sets OUT, ERR and STATUS.
run() {
  local dir=$1
  shift
  STATUS=0
  (cd "$dir" && "$KORVEL" "$@" >"$TMP/out" 2>"$TMP/err") || STATUS=$?
  OUT=$(cat "$TMP/out")
  ERR=$(cat "$TMP/err")
}
lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }

# A flight directory with the sample worksheet, the C172 and the fonts; an empty one apart.
FLIGHTS="$TMP/flights"
mkdir -p "$FLIGHTS" "$TMP/elsewhere"
cp "$SOURCE/tests/batch_data/SAMPLE.cp" "$SOURCE/tests/batch_data/SAMPLE.nvg" "$FLIGHTS/"
cp "$BUILD/HELVE.FON" "$BUILD/TMSRE.FON" "$FLIGHTS/"
printf ' 2 \r\n' >"$FLIGHTS/actyp.nav"

# --help and --version: standard output, status 0, nothing on standard error.
for option in --help -h --version -V; do
  run "$TMP" "$option"
  [ "$STATUS" = 0 ] || fail "$option: status $STATUS"
  [ -n "$OUT" ] && [ -z "$ERR" ] || fail "$option: out '$OUT' err '$ERR'"
done
run "$TMP" --help
[[ "$OUT" == Usage:\ korvel* ]] || fail "--help does not begin with the usage"
run "$TMP" --version
[[ "$OUT" == korvel\ 1.* ]] || fail "--version is '$OUT'"

# Usage errors: one line on standard error, nothing on standard output, status 2.
for args in "--bogus" "-x" "--print" "-C" "--print SAMPLE --csv SAMPLE" "--type 9 --print SAMPLE" \
            "--type 2 SAMPLE" "A B" "--help=1"; do
  # shellcheck disable=SC2086
  run "$FLIGHTS" $args
  [ "$STATUS" = 2 ] || fail "'$args': status $STATUS"
  [ -z "$OUT" ] && [ "$(lines "$ERR")" = 1 ] || fail "'$args': out '$OUT' err '$ERR'"
  [[ "$ERR" == korvel:\ * ]] || fail "'$args': '$ERR'"
done

# A name the prompt would refuse is refused before the window is tried: its own message,
# not the one about the display.
for name in TRIP1.CP ABCDEFGHI "A B" "a/b"; do
  run "$FLIGHTS" "$name"
  [ "$STATUS" = 2 ] && [ "$(lines "$ERR")" = 1 ] || fail "window with '$name': $STATUS '$ERR'"
  [[ "$ERR" == *"is not a worksheet name"* ]] || fail "window with '$name': '$ERR'"
done
# A good name goes on to the window, which without a display gives its usual message.
run "$FLIGHTS" sample
[ "$STATUS" = 1 ] && [[ "$OUT$ERR" == *"VGA card"* ]] || fail "window with a good name: $STATUS '$OUT' '$ERR'"

# -C: a directory that is not there is one line and status 2; one that is there is where
# the worksheets, actyp.nav and the print are.
run "$TMP" -C "$TMP/nowhere" --csv SAMPLE
[ "$STATUS" = 2 ] && [ "$(lines "$ERR")" = 1 ] && [[ "$ERR" == *nowhere* ]] || fail "-C nowhere: $STATUS '$ERR'"
run "$TMP/elsewhere" -C "$FLIGHTS" --print SAMPLE
[ "$STATUS" = 0 ] && [ -z "$ERR$OUT" ] || fail "-C --print: $STATUS '$ERR'"
[ -s "$FLIGHTS/lpt1.pdf" ] && [ ! -e "$FLIGHTS/lpt1.prn" ] || fail "--print did not write just lpt1.pdf in the -C directory"
[ -z "$(ls "$TMP/elsewhere")" ] || fail "--print wrote into the directory it was started in"
run "$TMP/elsewhere" --directory="$FLIGHTS" --print SAMPLE -o out/../log.pdf --prn log.prn
[ "$STATUS" = 2 ] || fail "-o into a missing directory: status $STATUS"
mkdir "$FLIGHTS/out"
run "$TMP/elsewhere" --directory="$FLIGHTS" --print SAMPLE -o out/log.pdf --prn log.prn
[ "$STATUS" = 0 ] || fail "-o and --prn: $STATUS '$ERR'"
cmp -s "$FLIGHTS/out/log.pdf" "$FLIGHTS/lpt1.pdf" || fail "-o wrote another PDF than lpt1.pdf"
[ "$(stat -c %s "$FLIGHTS/log.prn")" = 38886 ] || fail "log.prn is not a whole print job"

# --csv and --check on standard output; --check says 1 when it warns.
run "$FLIGHTS" --csv sample
[ "$STATUS" = 0 ] && [ "$(lines "$OUT")" = 13 ] && [[ "$OUT" == LEG,FROM,TO,* ]] || fail "--csv: $STATUS"
run "$FLIGHTS" --check SAMPLE
[ "$STATUS" = 1 ] && [ "$(lines "$OUT")" = 2 ] && [ -z "$ERR" ] || fail "--check: $STATUS '$OUT' '$ERR'"
[[ "$OUT" == "Leg 3: "* ]] || fail "--check: '$OUT'"

# Not Found and a full standard output: one line, status 2.
run "$FLIGHTS" --check TRIP9
[ "$STATUS" = 2 ] && [ "$(lines "$ERR")" = 1 ] && [[ "$ERR" == *"Not Found"* ]] || fail "Not Found: $STATUS '$ERR'"
STATUS=0
(cd "$FLIGHTS" && "$KORVEL" --csv SAMPLE >/dev/full 2>"$TMP/err") || STATUS=$?
[ "$STATUS" = 2 ] && [ "$(wc -l <"$TMP/err")" = 1 ] || fail "--csv to a full disk: status $STATUS"

# Nothing of the worksheet or the type file changed.
cmp -s "$FLIGHTS/SAMPLE.nvg" "$SOURCE/tests/batch_data/SAMPLE.nvg" || fail "SAMPLE.nvg changed"
[ "$(od -An -tu1 "$FLIGHTS/actyp.nav" | tr -s ' ')" = " 32 50 32 13 10" ] || fail "actyp.nav changed"
echo "command line test passed"
