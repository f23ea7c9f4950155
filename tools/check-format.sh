#!/bin/sh
# Fails when a C or C++ source of the repository is not formatted as .clang-format says.
# Usage: tools/check-format.sh   (from anywhere; checks the files git tracks)
# To fix what it reports: clang-format-14 -i FILE...
set -eu
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null 2>&1; then
  echo "check-format: $format is not installed (tools/install-deps.sh installs it)" >&2
  exit 2
fi
git ls-files -z -- '*.cpp' '*.h' '*.c' | xargs -0 "$format" --dry-run -Werror
echo "check-format: every source is formatted"
