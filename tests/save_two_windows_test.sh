#!/usr/bin/env bash
# Two programs in one folder. One is stopped in the middle of a Save, between its two
# renames; meanwhile a second starts and tries to save the same worksheet. The second must
# leave the first's save alone and say "Not saved"; once the first goes on, it says "File
# saved" and the disk holds its pair, whole. Then rounds of start-ups and Saves by four
# programs at once (two on a worksheet of their own, two on one they share): every "File
# saved" must leave that pair on the disk, and the shared pair must end whole.
# Use: save_two_windows_test.sh <korvel_save_driver> [rounds]
set -euo pipefail
driver=${1:?save driver}
rounds=${2:-150}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korvel-two.XXXXXX")
stopped=
trap '[ -n "$stopped" ] && kill -CONT "$stopped" 2>/dev/null; rm -rf "$dir" "$dir.reference"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$driver" seed "$dir" || fail "the first save did not succeed"
"$driver" stop "$dir" 2>"$dir.first" &
stopped=$!
for _ in $(seq 500); do
  [ "$(awk '{ print $3 }' "/proc/$stopped/stat" 2>/dev/null)" = T ] && break
  sleep 0.02
done
[ "$(awk '{ print $3 }' "/proc/$stopped/stat")" = T ] || fail "the first save never stopped"
before=$(cd "$dir" && ls -A | sort | tr '\n' ' ')

# A second start-up leaves the live save alone, and says nothing.
"$driver" start "$dir" 2>"$dir.second" || fail "the second start-up failed"
[ ! -s "$dir.second" ] || fail "the second start-up said: $(cat "$dir.second")"
[ "$(cd "$dir" && ls -A | sort | tr '\n' ' ')" = "$before" ] ||
  fail "the second start-up changed the folder: $before -> $(cd "$dir" && ls -A | tr '\n' ' ')"
# A second Save cannot take the folder's lock and says so.
rc=0
"$driver" savea "$dir" 2>"$dir.second" || rc=$?
[ "$rc" -eq 3 ] || fail "the second Save said it saved (status $rc)"
grep -q "another program is saving" "$dir.second" || fail "the second Save said: $(cat "$dir.second")"

kill -CONT "$stopped"
rc=0
wait "$stopped" || rc=$?
stopped=
[ "$rc" -eq 0 ] || fail "the first Save did not finish (status $rc): $(cat "$dir.first")"
result=$("$driver" check "$dir") || fail "after both, Load gave '$result'"
[ "$result" = B ] || fail "the first Save said File saved, but the disk holds $result"
[ -z "$(cd "$dir" && ls -A | grep '^\.')" ] || fail "hidden files are left: $(ls -A "$dir")"
rm -f "$dir.first" "$dir.second"

pids=()
for name in OWN1 OWN2; do "$driver" race "$dir" "$name" "$rounds" >"$dir.$name" & pids+=($!); done
for n in 1 2; do "$driver" race "$dir" TRIP1 "$rounds" shared >"$dir.shared$n" & pids+=($!); done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$dir".OWN* "$dir".shared*
rm -f "$dir".OWN* "$dir".shared*
[ "$status" -eq 0 ] || fail "a File saved left another pair on the disk"
result=$("$driver" check "$dir") || fail "the shared pair ended as '$result'"
echo "stopped save: kept; second Save: Not saved; $rounds rounds of 4 programs: shared pair $result"
