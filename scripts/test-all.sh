#!/usr/bin/env bash
# Sets up a fresh Debian machine and runs every test: the release build, the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the arm64 build under emulation, then a short fixed fuzzing run.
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

run_preset() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

run_preset release
run_preset sanitize
run_preset aarch64
./scripts/fuzz-smoke.sh
