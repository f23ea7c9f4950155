#!/usr/bin/env bash
# Save and Print as whole processes on a disk that cannot take the files: under a file-size
# limit (prlimit), which must fail the write instead of ending the program with SIGXFSZ, and
# on a read-only directory (a read-only bind mount, when this machine allows one). Each time
# the program reports "not done" with one line naming the file and the reason, and the old
# files stay as they were.
# Use: save_limits_test.sh <korvel_save_driver>
set -euo pipefail
driver=${1:?save driver}
dir=$(mktemp -d "${TMPDIR:-/tmp}/korvel-limits.XXXXXX")
trap 'rm -rf "$dir" "$dir.reference"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the driver; sets status and err (its standard error).
run() {
  status=0
  "$@" 2>"$dir.err" >/dev/null || status=$?
  err=$(cat "$dir.err")
  rm -f "$dir.err"
}
same_files() { cmp -s "$dir/$1" "$dir/$1.before"; }
no_hidden() { [ -z "$(find "$dir" -mindepth 1 -name '.*')" ]; }

command -v prlimit >/dev/null || { echo "prlimit is not installed" >&2; exit 77; }
"$driver" seed "$dir" || fail "seed"
"$driver" print "$dir" || fail "first print"
for f in TRIP1.cp TRIP1.nvg lpt1.prn lpt1.pdf; do cp "$dir/$f" "$dir/$f.before"; done

# A 700-byte limit: the name file (607 bytes) fits, the grid file (1111) does not.
run prlimit --fsize=700 "$driver" save "$dir"
[ "$status" -eq 3 ] || fail "Save under a 700-byte limit ended with status $status: $err"
[ "$err" = "TRIP1.nvg: File too large" ] || fail "Save said '$err'"
same_files TRIP1.cp && same_files TRIP1.nvg || fail "a file of the pair changed"
no_hidden || fail "temporary files left: $(ls -A "$dir")"
result=$("$driver" check "$dir") || fail "Load gave $result"
[ "$result" = A ] || fail "Load gave $result, not the old pair"

# A limit between the PDF (a few kB) and the raw job (38886 bytes): neither file changes.
run prlimit --fsize=20000 "$driver" print "$dir"
[ "$status" -eq 3 ] || fail "Print under a 20000-byte limit ended with status $status: $err"
[ "$err" = "lpt1.prn: File too large" ] || fail "Print said '$err'"
same_files lpt1.prn && same_files lpt1.pdf || fail "a file of the print changed"
no_hidden || fail "temporary files left: $(ls -A "$dir")"

# Without a limit both succeed.
run "$driver" save "$dir"
[ "$status" -eq 0 ] && [ -z "$err" ] || fail "Save without a limit: $status $err"

# A read-only directory (root ignores permission bits, not a read-only mount).
for f in TRIP1.cp TRIP1.nvg; do cp "$dir/$f" "$dir/$f.before"; done
if unshare -m true 2>/dev/null; then
  run unshare -m sh -c 'mount --bind -o ro "$1" "$1" && exec "$2" save "$1"' sh "$dir" "$driver"
  [ "$status" -eq 3 ] || fail "Save on a read-only directory ended with status $status: $err"
  [ "$err" = "TRIP1.cp: Read-only file system" ] || fail "Save said '$err'"
  same_files TRIP1.cp && same_files TRIP1.nvg || fail "a file of the pair changed"
else
  echo "no read-only bind mount here; that case is left out" >&2
fi
echo "ok"
