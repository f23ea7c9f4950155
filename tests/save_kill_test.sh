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

start=$(date +%s%N)
"$driver" seed "$dir" || { echo "FAIL: the first save did not succeed" >&2; exit 1; }
# Kills fall within the first few saves of a run: up to four times what one whole run of a
# single save takes here (at least 30 ms), so slower builds are hit all through a save too.
window=$(( ($(date +%s%N) - start) * 4 / 1000000 ))
[ "$window" -ge 30 ] || window=30
deadline=$(( $(date +%s) + 80 ))
intact=0 midway=0 interrupted=0 left=0 undone=0 bad=0
declare -A seen=()
for ((i = 0; i < kills; i++)); do
  # Slow machines stop early rather than run past the test's time.
  [ "$(date +%s)" -lt "$deadline" ] || { kills=$i; break; }
  "$driver" loop "$dir" 2>/dev/null &
  pid=$!
  delay=$((RANDOM % (window + 1)))
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  n=$(hidden)
  [ "$n" -gt 0 ] && interrupted=$((interrupted + 1))
  # A record saying "renaming" means the kill came while the pair was being replaced.
  record=$(cat "$dir/.korvel-journal" 2>/dev/null || true)
  grep -qs "^state renaming" "$dir/.korvel-journal" && midway=$((midway + 1))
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
  [ "$n" -eq 0 ] || {
    echo "kill $i: $n temporary files stay after the check; the record was: $record" >&2
    find "$dir" -name '.*' >&2
    cat "$dir.err" >&2
  }
done
rm -f "$dir.err"
echo "kills: $kills (at 0..$window ms), pairs intact: $intact, not intact: $bad, kills that left temporary" \
     "files: $interrupted, kills while the pair was being replaced: $midway, saves undone" \
     "from their record: $undone, temporary files left" \
     "after the next start: $left, pairs seen: ${!seen[*]}"
# A loaded machine gets through fewer kills before the deadline; what matters is that enough
# of them came, and that some struck while the pair was being replaced.
[ "$bad" -eq 0 ] && [ "$left" -eq 0 ] && [ "${#seen[@]}" -eq 2 ] && [ "$kills" -ge 50 ] &&
  [ "$midway" -ge 1 ]
