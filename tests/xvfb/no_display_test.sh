#!/usr/bin/env bash
# Without a display (no X server, no Wayland) Korvel does not run invisibly: it prints its
# message and SDL's reason on standard error, and ends with status 2, within a second. Run
# without XDG_RUNTIME_DIR too, where Wayland's library has a complaint of its own: it is
# said once at most.
source "$(dirname "$0")/lib.sh" "$@"

cp "$KV_BUILD/HELVE.FON" "$KV_BUILD/TMSRE.FON" "$KV_RUN/"
expected="Sorry, due to the amount of information that is crammed on the screen, this
program requires a VGA card and monitor in order to run.
"
for runtime in "$KV_TMP" unset; do
  start=$(date +%s%N)
  status=0
  if [ "$runtime" = unset ]; then runtime_env=(-u XDG_RUNTIME_DIR); else runtime_env=(XDG_RUNTIME_DIR="$runtime"); fi
  (cd "$KV_RUN" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${runtime_env[@]}" \
    timeout 10 "$KV_BUILD/korvel") >"$KV_TMP/korvel.out" 2>"$KV_TMP/korvel.err" || status=$?
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))

  [ "$status" -eq 2 ] || fail "exit status $status without a display, not 2 (124 is a hang)"
  [ "$elapsed_ms" -lt 1000 ] || fail "took $elapsed_ms ms to give up"
  [ ! -s "$KV_TMP/korvel.out" ] || fail "standard output: $(cat -A "$KV_TMP/korvel.out")"
  # SDL's own reason on one line, then the message; Wayland's complaint once at most.
  grep -v '^error: XDG_RUNTIME_DIR' "$KV_TMP/korvel.err" >"$KV_TMP/korvel.rest" || true
  [ "$(tail -n +2 "$KV_TMP/korvel.rest"; echo x)" = "$expected
x" ] || fail "unexpected message: $(cat -A "$KV_TMP/korvel.err")"
  err=$(head -n 1 "$KV_TMP/korvel.rest")
  case "$err" in
    "korvel: cannot open the display: "?*) ;;
    *) fail "unexpected error line: $err" ;;
  esac
  complaints=$(grep -c '^error: XDG_RUNTIME_DIR' "$KV_TMP/korvel.err" || true)
  [ "$complaints" -le 1 ] || fail "XDG_RUNTIME_DIR complained of $complaints times"
done
log "no display: status $status after $elapsed_ms ms; $err"
