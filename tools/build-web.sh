#!/usr/bin/env bash
# Builds the browser edition into build-web/ (or $1): korvel.js, korvel.wasm, index.html
# (with web/page.js in it), the two font files, the web app manifest with its icons and the
# service worker, ready to be served as static files:
#     python3 -m http.server -d build-web     then open http://localhost:8000/
# Needs Debian's emscripten; the glyphs and font files come from a native build of the tools.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-web}")
jobs=${KORVEL_JOBS:-$(nproc)}
werror=()
[ "${KORVEL_WERROR:-0}" = 1 ] && werror=(-Werror)

# Debian's emcc finds its node modules (acorn) only there when node is not Debian's own.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The build tools, natively: the text-cell glyphs (a source file), the font files and the
# desktop icon's PNG sizes (for the web app manifest).
cmake -S . -B "$out/native" -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$out/native" -j "$jobs" --target korvel_glyphs korvel_fonts korvel_icons >/dev/null

# Every source of the program but the desktop's entry point and what needs a desktop
# library (SDL and X11 for the window, cairo for the PDF, libpng) or loads the desktop's
# modules (dlopen): the browser's entry point, host
# and storage take their places. The core goes into an archive, so that only what the
# browser's entry point uses is linked.
sources=()
for f in app/*.cpp worksheet/*.cpp presentation/*.cpp interaction/*.cpp files/*.cpp platform/*.cpp \
  platform/headless/*.cpp platform/web/*.cpp; do
  [ "$f" = app/main.cpp ] && continue
  grep -Eq '^#include <(SDL|X11/|cairo|png|dlfcn)' "$f" && continue
  sources+=("$f")
done
sources+=("$out/native/generated/cp437_glyphs.cpp")

# C++ exceptions are caught in one place only, where every run ends: main catches the
# ProgramExit the program throws to end (a start-up failure, or Quit). A function allowed to
# catch turns each call it makes into a point where Asyncify must be able to pause and resume;
# catching everywhere made most of the program such points, a quarter of korvel.wasm and of
# the time it takes to start. What is thrown passes the frames between without running their
# destructors, which is harmless here: the run is over. A catch anywhere else would be left
# out silently, so the build checks after the link that no linked source has one.
catching=(__original_main)  # main(), as the compiler names it when it takes no arguments
catching_flag="-sEXCEPTION_CATCHING_ALLOWED=[$(IFS=,; echo "${catching[*]}")]"
cxxflags=(-std=c++20 -O2 "$catching_flag" -I. -Wall -Wextra -Wpedantic -Wshadow
          -Wnon-virtual-dtor "${werror[@]}")
mkdir -p "$out/obj"
rm -f "$out"/obj/*.o "$out/libkorvel_web.a"
compile() {
  local src=$1 obj
  obj="$out/obj/$(echo "$src" | tr '/' '_' | sed 's/\.cpp$/.o/')"
  em++ "${cxxflags[@]}" -c "$src" -o "$obj"
}
export -f compile
export out
printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} bash -c "$(declare -p cxxflags); compile {}"
core=()
for o in "$out"/obj/*.o; do
  [ "$o" = "$out/obj/app_web_main.o" ] || core+=("$o")
done
emar rcs "$out/libkorvel_web.a" "${core[@]}"

# The program's loops block as on the desktop: Asyncify lets each wait give the page its
# turn. The page's storage is IndexedDB through IDBFS; the page reaches FS itself. -O3 at the
# link also shortens the names between korvel.js and korvel.wasm: both are smaller to fetch
# and to compile before the title. The browser compiles each function at its first call, so
# a function with one caller is merged into it only when it is small: merged whole, the run's
# start held the main loop and everything it calls (66 kB), all compiled before the title.
em++ "$out/obj/app_web_main.o" "$out/libkorvel_web.a" -o "$out/korvel.js" -O3 "$catching_flag" \
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=100 \
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 \
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js \
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency \
  -sEXIT_RUNTIME=0 -Wl,--trace >"$out/linked.txt"

# Every function allowed to catch is still there under its name, and no other linked source
# catches: a renamed function or a new catch fails the build rather than let exceptions pass.
defined=$(emnm --defined-only "$out"/obj/*.o 2>/dev/null)
for f in "${catching[@]}"; do
  grep -q " T $f\$" <<<"$defined" ||
    { echo "build-web: $f, allowed to catch, is not in the program" >&2; exit 1; }
done
catchers=$(sed -n 's|.*libkorvel_web\.a(\(.*\)\.o)$|\1|p; s|.*/obj/\(app_web_main\)\.o$|\1|p' \
             "$out/linked.txt" | sort -u | while read -r o; do
             for src in "${sources[@]}"; do
               [ "$(echo "$src" | tr '/' '_' | sed 's/\.cpp$//')" = "$o" ] && echo "$src"
             done
           done | xargs -r grep -lE '\bcatch[[:space:]]*\(' | grep -vx app/web_main.cpp || true)
if [ -n "$catchers" ]; then
  echo "build-web: these linked sources catch exceptions, which only main may:" $catchers >&2
  exit 1
fi

# page.js goes into the page itself: a script of its own would be one more fetch, waited for
# (through the service worker) before the page can start the program.
if grep -qi '</script' web/page.js; then
  echo "build-web: web/page.js holds </script, which would end it inside the page" >&2
  exit 1
fi
grep -qx '<script src="page.js"></script>' web/index.html ||
  { echo "build-web: web/index.html no longer loads page.js as this script inlines it" >&2; exit 1; }
awk '$0 == "<script src=\"page.js\"></script>" {
       print "<script>"; while ((getline line < "web/page.js") > 0) print line; print "</script>"; next }
     { print }' web/index.html >"$out/index.html"
rm -f "$out/page.js"
cp "$out/native/HELVE.FON" "$out/native/TMSRE.FON" "$out/"
# The kneeboard log's faces, Debian's Liberation Sans (fonts-liberation2), embedded in its PDF.
for face in Regular Bold; do
  cp "/usr/share/fonts/truetype/liberation2/LiberationSans-$face.ttf" "$out/"
done

# Installable and offline: the manifest with the desktop icon's sizes, and the service worker
# that caches this build under a name made from a digest of its files, so that a new build
# is a new cache and the old one is never mixed with it.
mkdir -p "$out/icons"
icons=()
manifest_icons=()
for size in 48 64 128 256; do
  cp "$out/native/icons/${size}x${size}/korvel.png" "$out/icons/korvel-$size.png"
  icons+=("'icons/korvel-$size.png'")
  manifest_icons+=("    { \"src\": \"icons/korvel-$size.png\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\" }")
done
joined=$(printf '%s,\n' "${manifest_icons[@]}")
awk -v icons="${joined%,}" '{ if ($0 == "@ICONS@") print icons; else print }' \
  web/manifest.webmanifest >"$out/manifest.webmanifest"
build=$(cat "$out/index.html" "$out/korvel.js" "$out/korvel.wasm" "$out"/*.FON \
          "$out"/*.ttf "$out/manifest.webmanifest" "$out"/icons/*.png | sha256sum | cut -c1-16)
sed -e "s/@BUILD@/$build/" -e "s|@ICONS@|$(IFS=,; echo "${icons[*]}" | sed 's/,/, /g')|" \
  web/sw.js >"$out/sw.js"
echo "built $out: korvel.wasm $(stat -c %s "$out/korvel.wasm") bytes"
