#!/usr/bin/env bash
# Kills a program that saves the same worksheet over and over (the Save command, through the
# save driver) with SIGKILL at random moments. After each kill a fresh program must load
# exactly the previous or the new pair, and no temporary file of the store may be left.
# Use: save_kill_test.sh <korvel_save_driver> [kills]
set -euo pipefail
driver=${1:?save driver}
kills=${2:-400}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korvel-kill.XXXXXX")
trap 'rm -rf "$dir" "$dir.reference"' EXIT

hidden() { find "$dir" -mindepth 1 -name '.*' | wc -l; }

"$driver" seed "$dir" || { echo "FAIL: the first save did not succeed" >&2; exit 1; }
intact=0 midway=0 interrupted=0 left=0 undone=0 bad=0
declare -A seen=()
for ((i = 0; i < kills; i++)); do
  "$driver" loop "$dir" 2>/dev/null &
  pid=$!
  # A random moment within the first few saves: 0 to 30 ms after the start.
  sleep "0.$(printf '%03d' $((RANDOM % 31)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  n=$(hidden)
  [ "$n" -gt 0 ] && interrupted=$((interrupted + 1))
  # A record left means the kill came while the pair was being replaced.
  [ -n "$(find "$dir" -mindepth 1 -name '.*.korvel-set')" ] && midway=$((midway + 1))
  if result=$("$driver" check "$dir" 2>"$dir.err"); then
    intact=$((intact + 1))
    seen[$result]=1
  else
    bad=$((bad + 1))
    echo "kill $i: Load gave '$result' ($n hidden files were left)" >&2
    cat "$dir.err" >&2
  fi
  grep -q "interrupted save was undone" "$dir.err" && undone=$((undone + 1))
  n=$(hidden)
  left=$((left + n))
  [ "$n" -eq 0 ] || { echo "kill $i: $n temporary files stay after the check" >&2; find "$dir" -name '.*' >&2; }
done
rm -f "$dir.err"
echo "kills: $kills, pairs intact: $intact, not intact: $bad, kills that left temporary" \
     "files: $interrupted, kills while the pair was being replaced: $midway, saves undone" \
     "from their record: $undone, temporary files left" \
     "after the next start: $left, pairs seen: ${!seen[*]}"
[ "$bad" -eq 0 ] && [ "$left" -eq 0 ] && [ "${#seen[@]}" -eq 2 ]
