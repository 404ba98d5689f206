#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the library and the command-line
# renderer, and renders an example clip with the built-in default actuator
# to example.wav (32-bit float, 24 kHz) and example.svg (a plot of the drive).
set -euo pipefail
cd "$(dirname "$0")/.."
# -j JOBS (or JOBS in the environment): compile jobs, by default one per
# processor; on a machine shared with others, fewer.
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=${2:?-j needs a number of jobs}; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) echo "usage: $0 [-j JOBS]" >&2; exit 2 ;;
  esac
done
case "$jobs" in
  ''|*[!0-9]*|0) echo "$0: -j $jobs: give a number of jobs from 1" >&2; exit 2 ;;
esac

./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$jobs"
build/release/tools/quorvantelix render examples/swell.json -o example.wav --plot example.svg --explain
build/release/tools/quorvantelix render examples/swell.json
