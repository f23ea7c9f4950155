#!/usr/bin/env bash
# The print without a window is the print of the window: the sample worksheet printed with
# --print, then the same worksheet opened in the real window with "korvel SAMPLE" and printed
# with a click on Print. Both printer streams and both PDFs are the same bytes, and both
# streams are the golden job of that worksheet (judged as the batch test judges it).
source "$(dirname "$0")/journey_lib.sh" "$@"

cp "$KV_SOURCE/tests/batch_data/SAMPLE.cp" "$KV_SOURCE/tests/batch_data/SAMPLE.nvg" "$KV_RUN/"
printf ' 2 \r\n' >"$KV_RUN/actyp.nav"
cp "$KV_BUILD/HELVE.FON" "$KV_BUILD/TMSRE.FON" "$KV_RUN/"

# --- Without a display: the batch print.
(cd "$KV_RUN" && env -u DISPLAY -u WAYLAND_DISPLAY "$KV_BUILD/korvel" --print sample \
  -o batch.pdf --prn batch.prn) || fail "korvel --print ended with status $?"
[ -s "$KV_RUN/batch.prn" ] && [ -s "$KV_RUN/batch.pdf" ] || fail "no batch print files"
[ ! -e "$KV_RUN/lpt1.prn" ] || fail "the batch print wrote lpt1.prn without --prn lpt1.prn"

# --- The window: the worksheet named on the command line, loaded after the introduction.
start_xvfb
start_korvel SAMPLE
wait_for_window
wait_until 15 "introduction faded in" has_colour 0 48 640 432 "$C_YELLOW" 2000
dismiss_introduction_with_key space
wait_until 15 "worksheet loaded, its name in the status area" has_colour 560 176 64 16 "$C_YELLOW" 20
wait_main_loop
click_command "$ROW_PRINT"
wait_until 10 "lpt1.prn and lpt1.pdf" test -s "$KV_RUN/lpt1.pdf"
sleep 0.3
[ -s "$KV_RUN/lpt1.prn" ] || fail "no lpt1.prn"

cmp "$KV_RUN/lpt1.prn" "$KV_RUN/batch.prn" || fail "the batch printer stream differs from the window's"
cmp "$KV_RUN/lpt1.pdf" "$KV_RUN/batch.pdf" || fail "the batch PDF differs from the window's"
for job in lpt1.prn batch.prn; do
  "$KV_BUILD/tests/korvel_sample_print_check" "$KV_SOURCE/tests/golden/worksheet_filled.prn" \
    "$KV_RUN/$job" || fail "$job is not the golden job of the sample worksheet"
done

# The worksheet and the type file are as they were.
cmp "$KV_RUN/SAMPLE.nvg" "$KV_SOURCE/tests/batch_data/SAMPLE.nvg" || fail "SAMPLE.nvg changed"
[ "$(file_bytes "$KV_RUN/actyp.nav" 0 100)" = "32 50 32 13 10" ] || fail "actyp.nav changed"
log "batch print test passed"
