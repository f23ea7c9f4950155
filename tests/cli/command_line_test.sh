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
            "--type 2 SAMPLE" "A B" "--help=1" "--explain SAMPLE 2" "--explain SAMPLE 12 GS" \
            "--explain SAMPLE 2 SPEED" "--explain SAMPLE 2 GS -o x.pdf"; do
  # shellcheck disable=SC2086
  run "$FLIGHTS" $args
  [ "$STATUS" = 2 ] || fail "'$args': status $STATUS"
  [ -z "$OUT" ] && [ "$(lines "$ERR")" = 1 ] || fail "'$args': out '$OUT' err '$ERR'"
  [[ "$ERR" == korvel:\ * ]] || fail "'$args': '$ERR'"
done

# A name the prompt would refuse is refused before the window is tried: its own message,
# not the one about the display.
for name in TRIP1.PDF ABCDEFGHI "A B" "a/"; do
  run "$FLIGHTS" "$name"
  [ "$STATUS" = 2 ] && [ "$(lines "$ERR")" = 1 ] || fail "window with '$name': $STATUS '$ERR'"
  [[ "$ERR" == *"is not a worksheet name"* ]] || fail "window with '$name': '$ERR'"
done
# A good name goes on to the window, which without a display gives its usual message.
run "$FLIGHTS" sample
[ "$STATUS" = 2 ] && [ -z "$OUT" ] && [[ "$ERR" == *"VGA card"* ]] || fail "window with a good name: $STATUS '$OUT' '$ERR'"

# Print files that would replace what Korvel keeps, or each other, or that cannot be
# written: status 2, one korvel: line saying why (naming the path as given), nothing written.
ln -s "$FLIGHTS/SAMPLE.nvg" "$FLIGHTS/link.pdf"
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  run "$FLIGHTS" --print SAMPLE $args
  [ "$STATUS" = 2 ] && [ -z "$OUT" ] && [ "$(lines "$ERR")" = 1 ] || fail "'$args': $STATUS '$ERR'"
  [ "$ERR" = "korvel: $message" ] || fail "'$args': '$ERR', not 'korvel: $message'"
done <<'CASES'
-o SAMPLE.cp|-o 'SAMPLE.cp' would replace a worksheet file; give the print another name
--prn trip.NVG|--prn 'trip.NVG' would replace a worksheet file; give the print another name
-o actyp.nav|-o 'actyp.nav' would replace the aircraft-type file; give the print another name
--prn HELVE.FON|--prn 'HELVE.FON' would replace a font file; give the print another name
-o x.pdf --prn ./x.pdf|-o and --prn name the same file './x.pdf'
-o - --prn -|-o and --prn cannot both write to standard output
-o nodir/x.pdf|cannot write 'nodir/x.pdf': No such file or directory
-o link.pdf|cannot write 'link.pdf': is a symbolic link; name the file it points to
CASES
cmp -s "$FLIGHTS/SAMPLE.cp" "$SOURCE/tests/batch_data/SAMPLE.cp" || fail "SAMPLE.cp changed"
[ ! -e "$FLIGHTS/x.pdf" ] && [ ! -e "$FLIGHTS/lpt1.pdf" ] || fail "a refused print wrote a file"
rm "$FLIGHTS/link.pdf"

# "-" is standard output, and a FIFO is written in place, not replaced by a file.
run "$FLIGHTS" --print SAMPLE -o -
[ "$STATUS" = 0 ] && [[ "$OUT" == %PDF-* ]] && [ -z "$ERR" ] || fail "-o -: $STATUS '$ERR'"
mkfifo "$TMP/pipe"
(cat "$TMP/pipe" >"$TMP/from-pipe") &
reader=$!
run "$FLIGHTS" --print SAMPLE -o "$TMP/pipe"
wait "$reader"
[ "$STATUS" = 0 ] && [ -p "$TMP/pipe" ] || fail "-o FIFO: $STATUS '$ERR'"
[ "$(head -c 5 "$TMP/from-pipe")" = "%PDF-" ] || fail "the FIFO's reader got no PDF"
[ ! -e "$FLIGHTS/lpt1.pdf" ] || fail "-o wrote lpt1.pdf too"

# A worksheet named by a path to either of its files, as a shell completes it, is the pair
# in that folder; several names go on in order.
run "$TMP/elsewhere" --csv "$FLIGHTS/SAMPLE.cp" ../flights/sample.NVG
[ "$STATUS" = 0 ] && [ "$(lines "$OUT")" = 25 ] || fail "--csv by paths: $STATUS '$ERR'"
run "$TMP" --check flights/SAMPLE.nvg TRIP9
[ "$STATUS" = 2 ] && [[ "$OUT" == "flights/SAMPLE: Leg 3 (Highway 40 bridge to Millbrook VOR): "* ]] && [[ "$ERR" == *TRIP9*"Not Found"* ]] ||
  fail "--check of two, one missing: $STATUS '$OUT' '$ERR'"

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

# --own-folder, the menu entry's way: Korvel in the documents folder the desktop names, or
# ~/Korvel without one, made on the first start and worked in.
home="$TMP/home"
mkdir -p "$home/.config" "$home/Docs"
STATUS=0
(cd "$TMP" && HOME=$home XDG_CONFIG_HOME= XDG_DOCUMENTS_DIR= "$KORVEL" --own-folder --check SAMPLE \
  >"$TMP/out" 2>"$TMP/err") || STATUS=$?
[ "$STATUS" = 2 ] && [ -d "$home/Korvel" ] && grep -q "needed in $home/Korvel)" "$TMP/err" ||
  fail "--own-folder without a documents folder: $STATUS $(cat "$TMP/err")"
# shellcheck disable=SC2016
echo 'XDG_DOCUMENTS_DIR="$HOME/Docs"' >"$home/.config/user-dirs.dirs"
mkdir -p "$home/Docs/Korvel"
cp "$FLIGHTS/SAMPLE.cp" "$FLIGHTS/SAMPLE.nvg" "$FLIGHTS/HELVE.FON" "$FLIGHTS/TMSRE.FON" "$home/Docs/Korvel/"
STATUS=0
(cd "$TMP" && HOME=$home XDG_CONFIG_HOME= XDG_DOCUMENTS_DIR= "$KORVEL" --own-folder --check SAMPLE \
  >"$TMP/out" 2>"$TMP/err") || STATUS=$?
[ "$STATUS" = 1 ] && grep -q "^Leg 3 (Highway 40 bridge to Millbrook VOR): " "$TMP/out" || fail "--own-folder in the documents folder: $STATUS $(cat "$TMP/err")"

# --csv and --check on standard output; --check says 1 when it warns.
run "$FLIGHTS" --csv sample
[ "$STATUS" = 0 ] && [ "$(lines "$OUT")" = 13 ] && [[ "$OUT" == WORKSHEET,LEG,FROM,TO,* ]] || fail "--csv: $STATUS"
# --explain: the ground speed of leg 2 of the sample, ending with the figure its cell shows,
# the one the CSV gives for that leg; the degree sign as UTF-8.
run "$FLIGHTS" --explain SAMPLE 2 GS
[ "$STATUS" = 0 ] && [ -z "$ERR" ] || fail "--explain: $STATUS '$ERR'"
[ "$(head -n 1 <<<"$OUT")" = "Ground speed (EST GS), leg 2" ] || fail "--explain heading: '$OUT'"
[[ "$(tail -n 1 <<<"$OUT")" == "Shown in the cell: 126 kt "* ]] || fail "--explain figure: '$OUT'"
[[ "$OUT" == *"270° at 15 kt"* ]] || fail "--explain lacks the wind in UTF-8: '$OUT'"
run "$FLIGHTS" --explain sample 0 ete
[ "$STATUS" = 0 ] && [[ "$OUT" == *"The sum of the ETE of legs 1 to 11"* ]] ||
  fail "--explain of the total time: $STATUS '$OUT'"
run "$FLIGHTS" --json SAMPLE
[ "$STATUS" = 0 ] && [ "$(lines "$OUT")" = 1 ] || fail "--json: $STATUS '$ERR'"
printf '%s\n' "$OUT" >"$TMP/sample.json"
run "$FLIGHTS" --csv SAMPLE
printf '%s' "$OUT" >"$TMP/sample.csv"
python3 "$SOURCE/tests/cli/json_shape.py" "$TMP/sample.json" "$TMP/sample.csv" || fail "--json's shape"
run "$FLIGHTS" --check SAMPLE
[ "$STATUS" = 1 ] && [ "$(lines "$OUT")" = 2 ] && [ -z "$ERR" ] || fail "--check: $STATUS '$OUT' '$ERR'"
[[ "$OUT" == "Leg 3 (Highway 40 bridge to Millbrook VOR): "* ]] || fail "--check: '$OUT'"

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
