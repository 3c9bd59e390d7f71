#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test: the release build and
# a smoke run of the game, the debug build, then the address and undefined-behaviour
# sanitizer builds (clang, then g++: each compiler has faults of its own), then the fuzz
# targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
jobs=$(nproc)

# Runs a sanitizer build's tests. The leak checker's own stop-the-world tracer can crash
# as a process exits ("Tracer caught signal 11"): a known race in the sanitizer runtime
# with threads that are still winding down (the GL driver's, in the window tests), which
# says nothing about our code. Only when every failure is that crash are those tests run
# once more; any other failure fails the run as it stands.
sanitized_tests() {
  local preset=$1 log="build/$1/ctest-output.log"
  if ctest --preset "$preset" -j "$jobs" --output-log "$log"; then return 0; fi
  local failed crashed
  failed=$(wc -l < "build/$preset/Testing/Temporary/LastTestsFailed.log")
  crashed=$(grep -c "LeakSanitizer has encountered a fatal error" "$log" || true)
  if [ "$failed" -eq 0 ] || [ "$crashed" -ne "$failed" ]; then return 1; fi
  echo "$failed test(s) failed only by the leak checker's tracer crashing at exit; running them again"
  ctest --preset "$preset" --rerun-failed
}

# First what a player builds: the release, tests included, then the game itself played
# headless and in a window.
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
bash scripts/smoke.sh build/release

cmake --preset debug
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
sanitized_tests asan

cmake --preset asan-gcc
cmake --build --preset asan-gcc -j "$jobs"
sanitized_tests asan-gcc

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
bash scripts/fuzz.sh build/fuzz "${FUZZ_SECONDS:-20}"
