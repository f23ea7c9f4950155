#!/usr/bin/env bash
# Installs the Debian 12 packages Korvel needs to build, run, test and package, when missing.
# Needs root or sudo, and only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libx11-dev libfreetype-dev libcairo2-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  unifont fonts-liberation2 fonts-wine
  librsvg2-bin desktop-file-utils appstream lintian man-db
  xvfb xdotool x11-utils x11-xkb-utils xkb-data imagemagick poppler-utils openbox
  libxtst-dev libxdamage-dev
  clang-14 libclang-rt-14-dev clang-format-14
  emscripten chromium
)
# The browser test runs under node with npm; a node from elsewhere (that brings its own npm)
# serves as well as Debian's.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Installing needs root: as root directly, otherwise through sudo. sudo resets the
# environment, so the non-interactive front end goes on its command line.
if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
else
  echo "install-deps.sh: installing ${missing[*]} needs root or sudo; run it as root" >&2
  exit 1
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
