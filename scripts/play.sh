#!/usr/bin/env bash
# Installs what is missing, builds the release and starts the game in a window.
# Any arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target fuzzlet
exec build/release/src/app/fuzzlet "$@"
