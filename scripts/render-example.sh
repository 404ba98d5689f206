#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the library and the command-line
# renderer, and renders an example clip with the built-in default actuator
# to example.wav (32-bit float, 24 kHz) and example.svg (a plot of the drive).
#
#   scripts/render-example.sh [-j N|--jobs N]
#
# N compile jobs (else $JOBS, else one per core): on a machine others share,
# take fewer than its cores.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
while [ $# -gt 0 ]; do
    case "$1" in
        -j|--jobs) [ $# -ge 2 ] || { echo "render-example.sh: $1 needs a number of jobs" >&2; exit 2; }
                   jobs=$2; shift 2 ;;
        -j*) jobs=${1#-j}; shift ;;
        --jobs=*) jobs=${1#--jobs=}; shift ;;
        *) echo "render-example.sh: unknown argument $1 (usage: render-example.sh [-j N])" >&2; exit 2 ;;
    esac
done
case "$jobs" in
    ''|*[!0-9]*|0) echo "render-example.sh: jobs: $jobs is not a whole number of 1 or more" >&2; exit 2 ;;
esac

./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$jobs"
build/release/tools/quorvantelix render examples/swell.json -o example.wav --plot example.svg --explain
build/release/tools/quorvantelix render examples/swell.json
