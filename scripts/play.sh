#!/usr/bin/env bash
# Builds the game and its assets (optimised) and opens it in a window. Extra arguments go to
# the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/default/brimbel "$@"
