#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the library and the command-line
# renderer, and renders an example clip with the built-in default actuator
# to example.wav (32-bit float, 24 kHz) and example.svg (a plot of the drive).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$jobs"
build/release/tools/quorvantelix render examples/swell.json -o example.wav --plot example.svg --explain
build/release/tools/quorvantelix render examples/swell.json
