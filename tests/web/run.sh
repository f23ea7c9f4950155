#!/usr/bin/env bash
# Every test of the browser edition: its arithmetic against the desktop's, the page played in
# headless chromium (browser_test.mjs), the page away from the desk (cockpit_test.mjs: failing
# storage, reloads, touch, scale, offline, the night palette), the worksheet's own keys and
# clicks in the page (worksheet_keys_test.mjs: working pages, undo, the keyboard alone, and
# their touch controls), and the page it prints, which the browser's own
# "Save as PDF" makes, against the desktop's lpt1.pdf of the same job, both drawn at 1080 dots
# an inch (5 to each 1/216 inch step of the paper, 18 to each dot column).
# Use: tests/web/run.sh <desktop build dir> <build-web dir>   (after npm ci in tests/web)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
web=$(realpath "${2:-build-web}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tests/web/arithmetic_test.sh "$build" "$web"

KORVEL_WEB_OUT="$tmp" node tests/web/browser_test.mjs "$web" .
node tests/web/cockpit_test.mjs "$web"
node tests/web/worksheet_keys_test.mjs "$web"

g++ -std=c++20 -O2 -I. tests/web/job_to_pdf.cpp "$build/libkorvel_core.a" -o "$tmp/job_to_pdf"
"$tmp/job_to_pdf" tests/golden/web_flight.prn "$tmp/desktop.pdf"
pdftoppm -r 1080 -mono "$tmp/desktop.pdf" "$tmp/desktop"
pdftoppm -r 1080 -mono "$tmp/printed-page.pdf" "$tmp/browser"
pages=$(ls "$tmp"/browser-*.pbm | wc -l)
[ "$pages" = 1 ] || { echo "FAIL: the browser's printed page is $pages pages"; exit 1; }
if ! cmp -s "$tmp"/desktop-1.pbm "$tmp"/browser-1.pbm; then
  echo "FAIL: the browser's printed page differs from the desktop's lpt1.pdf at 1080 dpi"
  exit 1
fi
echo "printed page: the browser's PDF of it and the desktop's lpt1.pdf give the same dots"
