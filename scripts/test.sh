#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test: the release build and
# a smoke run of the game, the debug build, then the address and undefined-behaviour
# sanitizer builds (clang, then g++: each compiler has faults of its own), then the fuzz
# targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
jobs=$(nproc)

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
ctest --preset asan -j "$jobs"

cmake --preset asan-gcc
cmake --build --preset asan-gcc -j "$jobs"
ctest --preset asan-gcc -j "$jobs"

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
bash scripts/fuzz.sh build/fuzz "${FUZZ_SECONDS:-20}"
