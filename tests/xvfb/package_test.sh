#!/usr/bin/env bash
# The Debian package: cpack makes korvel_<version>_<arch>.deb with its library dependencies,
# lintian finds no error in it, dpkg installs it into a fresh root, the installed desktop
# entry, metadata and manual page pass their validators, and the installed program, started
# from an empty directory, finds its fonts and opens its window.
source "$(dirname "$0")/lib.sh" "$@"

command -v cpack lintian desktop-file-validate appstreamcli man dpkg >/dev/null ||
  fail "a packaging tool is missing (tools/install-deps.sh installs them)"

# Given the package of this build
version=$(awk -F'"' '/^set\(CPACK_PACKAGE_VERSION /{ print $2 }' "$KV_BUILD/CPackConfig.cmake")
cpack --config "$KV_BUILD/CPackConfig.cmake" -B "$KV_TMP/pkg" >"$KV_TMP/cpack.log" 2>&1 ||
  { cat "$KV_TMP/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$KV_TMP"/pkg/korvel_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no korvel_${version}_<arch>.deb made"
log "made $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libcairo2 libc6; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# Then lintian, at its most particular, reports no error, no warning and no note about
# hardening (what else it notes is shown)
lintian -I --pedantic --fail-on error,warning "$deb" >"$KV_TMP/lintian.log" 2>&1 ||
  { cat "$KV_TMP/lintian.log" >&2; fail "lintian reports errors or warnings"; }
# An optimised build is hardened; the sanitizer build (Debug, instrumented) is not meant to be.
hardened=true
grep -qE '^(KORVEL_SANITIZE:BOOL=ON|CMAKE_BUILD_TYPE:STRING=(Debug)?$)' "$KV_BUILD/CMakeCache.txt" &&
  hardened=false
if $hardened; then
  ! grep -E '^[EWIP]: .*hardening' "$KV_TMP/lintian.log" >&2 || fail "lintian notes hardening"
fi
grep -v 'root privileges' "$KV_TMP/lintian.log" >&2 || true

# When dpkg installs it into a root of its own
root="$KV_TMP/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$deb" \
  >"$KV_TMP/dpkg.log" 2>&1 || { cat "$KV_TMP/dpkg.log" >&2; fail "dpkg cannot install it"; }
dpkg --root="$root" -s korvel | grep -q '^Status: install ok installed' ||
  fail "dpkg does not list korvel as installed"

# Then everything is in its place, the program stripped
share="$root/usr/share"
for f in usr/bin/korvel usr/lib/korvel/modules/korvel-window.so usr/lib/korvel/modules/korvel-pdf.so \
  usr/share/korvel/HELVE.FON usr/share/korvel/TMSRE.FON \
  usr/share/applications/korvel.desktop usr/share/man/man1/korvel.1.gz \
  usr/share/icons/hicolor/scalable/apps/korvel.svg usr/share/icons/hicolor/48x48/apps/korvel.png \
  usr/share/icons/hicolor/256x256/apps/korvel.png \
  usr/share/doc/korvel/README.md.gz usr/share/doc/korvel/PHILOSOPHY.md.gz \
  usr/share/doc/korvel/NOT-BUGS.md.gz usr/share/doc/korvel/copyright \
  usr/share/doc/korvel/LICENSE-fonts.txt.gz usr/share/doc/korvel/changelog.gz \
  usr/share/bash-completion/completions/korvel; do
  [ -s "$root/$f" ] || fail "$f is not installed"
done
ls "$share"/metainfo/*.metainfo.xml >/dev/null 2>&1 || fail "no AppStream metadata installed"
sections=$(readelf -S "$root/usr/bin/korvel")
grep -q "\.symtab" <<<"$sections" && fail "the installed program is not stripped"
# Every document over 4 kB is gzipped (the copyright file never is)
big=$(find "$share/doc/korvel" -type f ! -name '*.gz' ! -name copyright -size +4k)
[ -z "$big" ] || fail "documents over 4 kB not compressed: $big"

# And the program is hardened as Debian hardens its own: a position-independent executable,
# read-only relocations bound at start, the stack protector and the fortified functions
if $hardened; then
  # (read whole first: grep -q would stop reading early and break the pipe)
  exe="$root/usr/bin/korvel"
  header=$(readelf -h "$exe") dynamic=$(readelf -d "$exe") segments=$(readelf -lW "$exe")
  symbols=$(readelf --dyn-syms -W "$exe")
  grep -q 'Type: *DYN' <<<"$header" || fail "not a position-independent executable"
  grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "no PIE flag"
  grep -q GNU_RELRO <<<"$segments" || fail "no RELRO"
  grep -qE 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "no BIND_NOW"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
  grep -qE '__[a-z]+_chk@' <<<"$symbols" || fail "no fortified functions"
fi

# And the validators pass on what was installed: the desktop entry with no hint at all, the
# metadata without the network, the manual page without a warning
out=$(desktop-file-validate "$share/applications/korvel.desktop" 2>&1) && [ -z "$out" ] ||
  fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >"$KV_TMP/appstream.log" 2>&1 ||
  { cat "$KV_TMP/appstream.log" >&2; fail "appstreamcli validate failed"; }
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/korvel.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man -l warns: $warnings"

# When the installed program starts from an empty directory
empty="$KV_TMP/empty"
mkdir -p "$empty"
start_xvfb
(cd "$empty" && exec "$root/usr/bin/korvel" >"$KV_TMP/korvel.out" 2>"$KV_TMP/korvel.err") &
KV_PID=$!
wait_for_window

# Then its title is drawn in its own fonts (the band, then the grey of the fade), nothing
# is written where it started, and closing the window ends it cleanly
wait_for_pixel_fb 0 46 55FF55 5
wait_for_pixel_fb 635 30 515151 5
[ ! -s "$KV_TMP/korvel.out" ] || fail "the installed program says: $(cat "$KV_TMP/korvel.out")"
close_window
wait_exit 2 || fail "still running 2 s after the window was closed"
[ "$KV_STATUS" -eq 0 ] || fail "exit status $KV_STATUS"
[ -z "$(ls -A "$empty")" ] || fail "files left in the start directory: $(ls -A "$empty")"
log "package test passed"
