#!/usr/bin/env bash
# Two Release builds of the Debian package from the same commit, in different folders and at
# different times, with no SOURCE_DATE_EPOCH given, are the same bytes, and neither warns.
set -euo pipefail
SOURCE=$(cd "${1:?source directory}" && pwd)
TMP=$(mktemp -d "${TMPDIR:-/tmp}/korvel-reproducible.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
git -C "$SOURCE" rev-parse HEAD >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
jobs=$(( $(nproc) > 4 ? 4 : $(nproc) ))

# The commit as a release archive unpacks it (each file dated by the commit), built in a
# folder of its own.
build() {
  local dir=$TMP/$1
  mkdir -p "$dir/src"
  git -C "$SOURCE" archive HEAD | tar -x -C "$dir/src"
  env -u SOURCE_DATE_EPOCH cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release \
    -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCH=OFF >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log" >&2; fail "configure $1"; }
  cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1 ||
    { tail -30 "$dir/build.log" >&2; fail "build $1"; }
  # The README's package build is free of warnings.
  ! grep -B3 -A3 'warning:' "$dir/build.log" >&2 || fail "the Release build of $1 warns"
  (cd "$dir/build" && env -u SOURCE_DATE_EPOCH cpack -G DEB >"$dir/cpack.log" 2>&1) ||
    { cat "$dir/cpack.log" >&2; fail "cpack $1"; }
  ls "$dir"/build/korvel_*.deb
}
first=$(build first)
sleep 1
second=$(build second-folder)
if ! cmp -s "$first" "$second"; then
  mkdir -p "$TMP/x1" "$TMP/x2"
  dpkg-deb -R "$first" "$TMP/x1" && dpkg-deb -R "$second" "$TMP/x2"
  diff -r "$TMP/x1" "$TMP/x2" >&2 || true
  fail "two packages of one commit differ"
fi
echo "reproducible: $(basename "$first"), $(stat -c %s "$first") bytes, twice the same"
