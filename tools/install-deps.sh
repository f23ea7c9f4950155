#!/usr/bin/env bash
# Installs the Debian 12 packages Korvel needs to build, run and test, when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libfreetype-dev libcairo2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  unifont xfonts-100dpi fonts-wine
  xvfb xdotool x11-utils x11-xkb-utils xkb-data imagemagick poppler-utils
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
