#!/usr/bin/env bash
# The PDF writer is a module loaded on first use. A program whose module is missing or
# damaged says so, with the reason, for each worksheet it cannot print, exits with status 2,
# writes no page and never crashes; it never loads a module from the working directory.
set -euo pipefail
BUILD=$(cd "${1:?build directory}" && pwd)
SOURCE=$(cd "${2:?source directory}" && pwd)
TMP=$(mktemp -d "${TMPDIR:-/tmp}/korvel-pdfmod.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
unset DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }

# An installed module would be found as a last resort, and the run would print.
installed=$(grep -ao '/[[:alnum:]/._-]*/lib/korvel/modules' "$BUILD/korvel" | head -n 1 || true)
if [ -n "$installed" ] && [ -e "$installed/korvel-pdf.so" ]; then
  echo "SKIP: a module is installed in $installed"
  exit 0
fi

mkdir -p "$TMP/bin" "$TMP/w"
cp "$BUILD/korvel" "$TMP/bin/"
for n in SAMPLE B; do
  cp "$SOURCE/tests/batch_data/SAMPLE.cp" "$TMP/w/$n.cp"
  cp "$SOURCE/tests/batch_data/SAMPLE.nvg" "$TMP/w/$n.nvg"
done
cp "$BUILD/HELVE.FON" "$BUILD/TMSRE.FON" "$TMP/w/"
# A module in the working directory is no module of the program's: never loaded.
cp "$BUILD/korvel-pdf.so" "$TMP/w/"

# run EXPECTED-REASON: prints SAMPLE and B side by side and checks what the run said.
run() {
  local status=0
  (cd "$TMP/w" && "$TMP/bin/korvel" --print SAMPLE B >"$TMP/out" 2>"$TMP/err") || status=$?
  [ "$status" -eq 2 ] || { cat "$TMP/err" >&2; fail "status $status, not 2"; }
  for n in SAMPLE B; do
    grep -q "^korvel: worksheet $n: the PDF of the print could not be made: .*$1" "$TMP/err" ||
      { cat "$TMP/err" >&2; fail "no reason for $n ($1)"; }
    [ ! -e "$TMP/w/$n.pdf" ] || fail "$n.pdf written without a PDF writer"
  done
  [ ! -s "$TMP/out" ] || fail "standard output is not empty"
}

run 'korvel-pdf.so: not found'
head -c 4096 /dev/urandom >"$TMP/bin/korvel-pdf.so"
run 'korvel-pdf.so: invalid ELF header'
: >"$TMP/bin/korvel-pdf.so"
run 'korvel-pdf.so'
echo PASS
