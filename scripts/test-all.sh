#!/usr/bin/env bash
# Sets up a fresh Debian machine and runs every test: the release build, the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the arm64 build under emulation, then a short fixed fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

./scripts/install-deps.sh

run_preset() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

run_preset release
run_preset sanitize
run_preset aarch64
./scripts/fuzz-smoke.sh
