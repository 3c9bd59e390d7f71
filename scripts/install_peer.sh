#!/usr/bin/env bash
# Installs the peer engine that scripts/bench_peer.sh measures the game's engine against.
# Only the comparison needs it; the build and the tests never do.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! bash scripts/install.sh godot3-server; then
  echo "install_peer: the peer engine (godot3-server) could not be installed from this machine's packages" >&2
  exit 1
fi
