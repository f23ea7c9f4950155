#!/usr/bin/env bash
# The layer check over small trees of its own: a clean one passes, and a planted upward
# include and planted machine access each fail with the file, the line and the rule.
#   check_layers_test.sh <source-dir>
set -euo pipefail
script="$1/tools/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A clean tree: includes of the same layer and of lower ones, the machine only where allowed,
# and look-alikes of forbidden names in comments, strings and members.
clean=$work/clean
mkdir -p "$clean"/{platform,worksheet,presentation,files,interaction,app,tests}
cat >"$clean/platform/store.cpp" <<'EOF'
#include <cstdio>
#include <fstream>
#include <SDL.h>
#include "platform/store.h"
bool Save() { std::FILE* f = std::fopen("x", "wb"); return f && std::fclose(f) == 0; }
void Init() { SDL_Init(0); }
EOF
cat >"$clean/worksheet/model.cpp" <<'EOF'
#include <algorithm>
#include <cstdio>
#include <vector>
#include "platform/host.h"
#include "worksheet/model.h"
// Writes nothing: fopen(), <fstream> and SDL_Init() stay in the platform.
/* a block comment that names fwrite( and
   remove( over two lines */
void Tidy(std::vector<int>& v, Store& s) {
  v.erase(std::remove(v.begin(), v.end(), 0), v.end());
  s.remove(1);
  s.files->rename(2);
  Store::fclose(3);
  char text[8];
  std::snprintf(text, sizeof text, "%s", "fopen(SDL_x)");
  const char quote = '"'; (void)quote; const char* s2 = "a \" fread( b"; (void)s2;
}
EOF
cat >"$clean/interaction/loop.cpp" <<'EOF'
#include "files/print_log.h"
#include "interaction/loop.h"
#include "presentation/draw.h"
#include "worksheet/model.h"
EOF
cat >"$clean/app/main.cpp" <<'EOF'
#include <SDL.h>
#include <chrono>
#include <thread>
#include "interaction/loop.h"
int main() { SDL_Init(0); std::this_thread::sleep_for(std::chrono::seconds(1)); }
EOF
cat >"$clean/tests/anything_test.cpp" <<'EOF'
#include <fstream>
#include "app/main.h"
EOF
out=$("$script" "$clean" 2>&1) || fail "clean tree rejected:
$out"
[ -z "$out" ] || fail "clean tree printed: $out"

# The same tree with faults planted in the worksheet, the platform and the files layer.
bad=$work/bad
cp -r "$clean" "$bad"
cat >"$bad/worksheet/leak.cpp" <<'EOF'
#include <vector>
#include "presentation/cell_display.h"
#include <fstream>
#include "worksheet/model.h"
#include <chrono>
void Write() {
  std::FILE* f = fopen("a", "w");
  std::remove("old");
  ::rename("a", "b");
  SDL_Delay(1);
}
EOF
cat >"$bad/platform/screen.cpp" <<'EOF'
#include "platform/screen.h"
#include "app/program.h"
EOF
cat >"$bad/files/log.h" <<'EOF'
  #  include "interaction/mouse.h"
#include <thread>
#include <SDL2/SDL_events.h>
#include <filesystem>
EOF
status=0
out=$("$script" "$bad" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "planted faults gave status $status:
$out"
expected=(
  "worksheet/leak.cpp:2: includes presentation/cell_display.h, a header of presentation/, a layer above worksheet/"
  "worksheet/leak.cpp:3: includes <fstream>: only platform/ and app/main.cpp reach the machine"
  "worksheet/leak.cpp:5: includes <chrono>: only platform/ and app/main.cpp reach the machine"
  "worksheet/leak.cpp:7: calls fopen(): only platform/ and app/main.cpp use the file functions of <cstdio>"
  "worksheet/leak.cpp:8: calls remove(): only platform/ and app/main.cpp use the file functions of <cstdio>"
  "worksheet/leak.cpp:9: calls rename(): only platform/ and app/main.cpp use the file functions of <cstdio>"
  "worksheet/leak.cpp:10: uses SDL_Delay: only platform/ and app/main.cpp use SDL"
  "platform/screen.cpp:2: includes app/program.h, a header of app/, a layer above platform/"
  "files/log.h:1: includes interaction/mouse.h, a header of interaction/, a layer above files/"
  "files/log.h:2: includes <thread>: only platform/ and app/main.cpp reach the machine"
  "files/log.h:3: includes SDL2/SDL_events.h: only platform/ and app/main.cpp use SDL"
  "files/log.h:4: includes <filesystem>: only platform/ and app/main.cpp reach the machine"
)
for line in "${expected[@]}"; do
  grep -qxF "$line" <<<"$out" || fail "missing finding: $line
got:
$out"
done
# Nothing else: the clean files beside the planted ones still pass.
[ "$(wc -l <<<"$out")" -eq ${#expected[@]} ] || fail "unexpected findings:
$out"

# A tree without any layer folder is an error, not a pass.
mkdir "$work/empty"
if "$script" "$work/empty" >/dev/null 2>&1; then fail "an empty tree passed"; fi
echo "check-layers: clean tree passes, planted faults found"
