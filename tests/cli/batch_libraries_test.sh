#!/usr/bin/env bash
# The batch modes start with only what they use: --csv, --check, --json, --explain and --print
# (whose PDF Korvel writes itself) load neither the window's libraries nor the PDF module's
# (cairo, FreeType, fontconfig), and --kneeboard loads the PDF module's but not the window
# (cairo itself brings X11's client libraries, which it links). The loader's own record of
# what it loaded (LD_DEBUG=libs) is the witness.
set -euo pipefail
BUILD=$(cd "${1:?build directory}" && pwd)
SOURCE=$(cd "${2:?source directory}" && pwd)
TMP=$(mktemp -d "${TMPDIR:-/tmp}/korvel-libs.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
unset DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$SOURCE/tests/batch_data/SAMPLE.cp" "$SOURCE/tests/batch_data/SAMPLE.nvg" "$TMP/"
cp "$BUILD/HELVE.FON" "$BUILD/TMSRE.FON" "$TMP/"

# The shared objects the program loaded when run with the given arguments, one a line.
loaded() {
  rm -f "$TMP"/ld.*
  local status=0
  (cd "$TMP" && LD_DEBUG=libs LD_DEBUG_OUTPUT="$TMP/ld" "$BUILD/korvel" "$@" >/dev/null 2>&1) ||
    status=$?
  [ "$status" -le 1 ] || fail "korvel $*: status $status"
  cat "$TMP"/ld.* | sed -n 's/.*calling init: //p' | sort -u
}

window='libSDL2|libX11|libxcb|libwayland|korvel-window'
pdf='libcairo|libfontconfig|libfreetype|libpixman|libpng|korvel-pdf'
while read -r args; do
  # shellcheck disable=SC2086
  libs=$(loaded $args)
  grep -q 'libc\.so' <<<"$libs" || fail "korvel $args: the loader's record is empty"
  ! grep -E "$window|$pdf" <<<"$libs" || fail "korvel $args loads the libraries above"
done <<'RUNS'
--csv SAMPLE
--check SAMPLE
--json SAMPLE
--explain SAMPLE 2 GS
--print SAMPLE -o out.pdf
RUNS
[ "$(head -c 5 "$TMP/out.pdf")" = "%PDF-" ] || fail "--print wrote no PDF"
libs=$(loaded --kneeboard SAMPLE -o board.pdf)
grep -q korvel-pdf <<<"$libs" && grep -q libcairo <<<"$libs" || fail "--kneeboard loads no PDF writer"
! grep -E 'libSDL2|korvel-window' <<<"$libs" || fail "--kneeboard loads the window above"
[ "$(head -c 5 "$TMP/board.pdf")" = "%PDF-" ] || fail "--kneeboard wrote no PDF"
echo "batch libraries test passed"
