#!/usr/bin/env bash
# Without a display (no X server, no Wayland) Korvel does not run invisibly: it prints its
# message on the terminal, with SDL's reason on standard error, and ends non-zero, within a
# second.
source "$(dirname "$0")/lib.sh" "$@"

cp "$KV_BUILD/HELVE.FON" "$KV_BUILD/TMSRE.FON" "$KV_RUN/"
start=$(date +%s%N)
status=0
(cd "$KV_RUN" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  XDG_RUNTIME_DIR="$KV_TMP" timeout 10 "$KV_BUILD/korvel") >"$KV_TMP/korvel.out" \
  2>"$KV_TMP/korvel.err" || status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))

[ "$status" -ne 0 ] || fail "exit status 0 without a display"
[ "$status" -ne 124 ] || fail "still running after 10 s without a display"
[ "$elapsed_ms" -lt 1000 ] || fail "took $elapsed_ms ms to give up"
expected="Sorry, due to the amount of information that is crammed on the screen, this
program requires a VGA card and monitor in order to run.
"
[ "$(cat "$KV_TMP/korvel.out"; echo x)" = "$expected
x" ] || fail "unexpected output: $(cat -A "$KV_TMP/korvel.out")"
# The terminal also gets SDL's own reason, on one line of standard error.
err=$(cat "$KV_TMP/korvel.err")
[ "$(wc -l <"$KV_TMP/korvel.err")" -eq 1 ] || fail "not one line on standard error: $err"
case "$err" in
  "korvel: cannot open the display: "?*) ;;
  *) fail "unexpected error line: $err" ;;
esac
log "no display: status $status after $elapsed_ms ms; $err"
