#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds with warnings as errors, runs every
# test (unit, whole-program, real-window, and the Debian package with lintian and the desktop,
# AppStream and manual page validators), the browser edition's test, then the sanitizer build
# with every test again (the real-window ones too) and the bounded fuzz runs. It builds in
# folders of its own (build-tests, build-asan, build-web, build-fuzz), so the build/ of the
# README keeps its own settings.
set -euo pipefail
cd "$(dirname "$0")/.."
# The layers depend downwards only; a wrong include fails here, before any build.
./tools/check-layers.sh
./tools/install-deps.sh
# Every source as .clang-format lays it out.
./tools/check-format.sh
jobs=$(nproc)

cmake -S . -B build-tests -DKORVEL_WERROR=ON >/dev/null
cmake --build build-tests -j "$jobs"
# The full monkey run (10^5 events) is the sanitizer build's; here a shorter one suffices.
KORVEL_MONKEY_EVENTS=20000 ctest --test-dir build-tests --output-on-failure -j "$jobs"

# The browser edition, built and played in headless chromium (about a minute).
if command -v em++ >/dev/null; then
  KORVEL_WERROR=1 ./tools/build-web.sh build-web
  (cd tests/web && npm ci --no-audit --no-fund --silent)
  tests/web/run.sh build-tests build-web
fi

cmake -S . -B build-asan -DKORVEL_WERROR=ON -DKORVEL_SANITIZE=ON -DKORVEL_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$jobs"
# Every test again under the sanitizers, the full monkey (10^5 events, in parts side by side)
# and the real-window tests with the SDL host among them.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The fuzz targets for their default time each, side by side.
if [ -x tools/run-fuzz.sh ]; then
  ./tools/run-fuzz.sh
fi
