#!/usr/bin/env bash
# The navigation arithmetic, digit for digit: tests/web/arithmetic_table.cpp built against
# the desktop's core and against the browser edition's core (run under node), and the
# bits of every result compared.
# Use: tests/web/arithmetic_test.sh <desktop build dir> <build-web dir>
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
web=$(realpath "${2:-build-web}")
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

g++ -std=c++20 -O2 -I. tests/web/arithmetic_table.cpp "$build/libkorvel_core.a" \
  $(pkg-config --libs cairo) -o "$tmp/desktop"
em++ -std=c++20 -O2 -fexceptions -I. tests/web/arithmetic_table.cpp "$web/libkorvel_web.a" \
  -sENVIRONMENT=node -sSINGLE_FILE -o "$tmp/browser.js"

"$tmp/desktop" >"$tmp/desktop.txt"
node "$tmp/browser.js" >"$tmp/browser.txt"
lines=$(wc -l <"$tmp/desktop.txt")
[ "$lines" -gt 30000 ] || { echo "FAIL: the desktop table has only $lines lines"; exit 1; }
if ! cmp -s "$tmp/desktop.txt" "$tmp/browser.txt"; then
  echo "FAIL: the browser edition's arithmetic differs from the desktop's:"
  diff "$tmp/desktop.txt" "$tmp/browser.txt" | head -20
  exit 1
fi
echo "arithmetic: $lines lines of results, the same bits in both builds"
