#!/usr/bin/env bash
# Builds the game and its assets (optimised) and opens it in a window. Extra arguments go to
# the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
# brimbel depends on the assets target, so this also generates the pictures and sounds.
cmake --build --preset default -j "$(nproc)" --target brimbel
exec build/default/brimbel "$@"
