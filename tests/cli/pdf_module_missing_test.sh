#!/usr/bin/env bash
# The kneeboard's PDF writer is a module loaded on first use. A program whose module is
# missing or damaged says so, with the reason, for each worksheet whose log it cannot make,
# exits with status 2, writes no page and never crashes; it never loads a module from the
# working directory. The print, whose PDF Korvel writes itself, needs no module at all.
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

# run EXPECTED-REASON: makes the kneeboard logs of SAMPLE and B and checks what the run said;
# then prints both, which needs no module.
run() {
  local status=0
  (cd "$TMP/w" && "$TMP/bin/korvel" --kneeboard SAMPLE B >"$TMP/out" 2>"$TMP/err") || status=$?
  [ "$status" -eq 2 ] || { cat "$TMP/err" >&2; fail "status $status, not 2"; }
  for n in SAMPLE B; do
    grep -q "^korvel: worksheet $n: the kneeboard log could not be made: .*$1" "$TMP/err" ||
      { cat "$TMP/err" >&2; fail "no reason for $n ($1)"; }
    [ ! -e "$TMP/w/$n-kneeboard.pdf" ] || fail "$n-kneeboard.pdf written without a PDF writer"
  done
  [ ! -s "$TMP/out" ] || fail "standard output is not empty"
  rm -f "$TMP"/w/*.pdf
  (cd "$TMP/w" && "$TMP/bin/korvel" --print SAMPLE B) || fail "--print without the module"
  for n in SAMPLE B; do
    [ "$(head -c 5 "$TMP/w/$n.pdf")" = "%PDF-" ] || fail "$n.pdf not printed ($1)"
  done
}

run 'korvel-pdf.so: not found'
head -c 4096 /dev/urandom >"$TMP/bin/korvel-pdf.so"
run 'korvel-pdf.so: invalid ELF header'
: >"$TMP/bin/korvel-pdf.so"
run 'korvel-pdf.so'
echo PASS
