#!/usr/bin/env bash
# Started from a directory that has since been deleted, Korvel does not abort: it names the
# directory and the reason on the terminal and ends with status 2, before any window opens.
source "$(dirname "$0")/lib.sh" "$@"

gone="$KV_TMP/gone"
mkdir -p "$gone"
cp "$KV_BUILD/HELVE.FON" "$KV_BUILD/TMSRE.FON" "$gone/"
status=0
# The subshell enters the directory and removes it from under itself, then runs Korvel there.
(cd "$gone" && rm -rf "$gone" && ulimit -c 0 && exec env -u DISPLAY -u WAYLAND_DISPLAY \
  timeout 10 "$KV_BUILD/korvel") >"$KV_TMP/korvel.out" 2>"$KV_TMP/korvel.err" || status=$?

[ ! -e "$gone" ] || fail "the directory was not deleted"
[ "$status" -eq 2 ] || fail "exit status $status, not 2 (134 is an abort, 124 a hang)"
err=$(cat "$KV_TMP/korvel.err")
[ "$(wc -l <"$KV_TMP/korvel.err")" -eq 1 ] || fail "not one line on standard error: $err"
case "$err" in
  "korvel: cannot work in the current directory $gone"*": No such file or directory") ;;
  *) fail "unexpected message: $err" ;;
esac
[ ! -s "$KV_TMP/korvel.out" ] || fail "unexpected output: $(cat "$KV_TMP/korvel.out")"
log "deleted directory: status $status, '$err'"
