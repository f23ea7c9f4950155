#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs each for a bounded time, all the
# targets side by side, so the whole run takes about that time (on fewer cores than targets
# each gets a share of the machine, and fewer executions).
#   tools/run-fuzz.sh [seconds-per-target]     (default 30; tools/run-tests.sh uses the default)
# Each target starts from a copy of its seed corpus in fuzz/corpus/<name>/, so the seeds in
# the repository never change. A crash, leak or sanitizer report fails the run. load_fuzz
# runs the whole Load, Save and reload path over the tests' scripted host.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=$(nproc)

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DKORVEL_BUILD_FUZZ=ON \
  -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs"

# One target from a copy of its seed corpus; its log is build-fuzz/<name>.log.
fuzz_one() {
  local src=$1 name corpus_name work options=() log
  name=$(basename "$src" .cpp)
  corpus_name=${name%_fuzz}
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$corpus_name" ] && cp -r "fuzz/corpus/$corpus_name/." "$work/"
  case $name in
    # Real font files are 55 to 60 KB: the reader starts from the two this build made and
    # may grow inputs to their size and beyond.
    fon_fuzz)
      cp build-fuzz/HELVE.FON build-fuzz/TMSRE.FON "$work/"
      options+=(-max_len=131072) ;;
  esac
  log=build-fuzz/$name.log
  local rc=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/fuzz/$name" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/fuzz/$name-" "$work" >"$log" 2>&1 || rc=$?
  rm -rf "$work"
  return $rc
}

sources=(fuzz/*_fuzz.cpp)
pids=()
for src in "${sources[@]}"; do
  fuzz_one "$src" &
  pids+=($!)
done

status=0
for i in "${!sources[@]}"; do
  name=$(basename "${sources[$i]}" .cpp)
  log=build-fuzz/$name.log
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $name: $runs executions in $seconds s, no findings"
  else
    echo "fuzz $name: FAILED (see $log)"; tail -n 40 "$log"; status=1
  fi
done
exit $status
