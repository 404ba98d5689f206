#!/usr/bin/env bash
# Builds the bench preset (Release, -O2) and runs the rendering benchmarks:
# QVX_BENCH_REPETITIONS repetitions each (default 11), interleaved in random
# order so that a busy spell of a shared machine spreads over all of them,
# medians reported, then the ratios to the floors (the library under each
# kernel form against that form's vectorised floor among them).
#
# QVX_BENCH_BEFORE=REV (a commit, branch or tag) also builds the shared
# library of that revision, with the same compiler and flags, in
# build/bench-before/REV, and times it in the same run (Before/ runs): every
# library run is then printed against it. The revision must render the
# benchmark clips to the same bits, which the benchmark checks first.
#
# Extra arguments go to the benchmark binary, e.g. --benchmark_filter=Curves.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QVX_BENCH_JOBS:-4}
repetitions=${QVX_BENCH_REPETITIONS:-11}

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"

before=()
if [ -n "${QVX_BENCH_BEFORE:-}" ]; then
  rev=$(git rev-parse --verify --quiet "${QVX_BENCH_BEFORE}^{commit}") || {
    echo "QVX_BENCH_BEFORE=${QVX_BENCH_BEFORE} names no commit" >&2
    exit 2
  }
  dir=build/bench-before/$rev
  # A fresh export of the revision's tree, so nothing of the working tree leaks in.
  if [ ! -f "$dir/src/CMakeLists.txt" ]; then
    rm -rf "$dir/src"
    mkdir -p "$dir/src"
    git archive "$rev" | tar -x -C "$dir/src"
  fi
  cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DQVX_BUILD_TESTS=OFF -DQVX_BUILD_TOOLS=OFF -DQVX_BUILD_PYTHON=OFF >/dev/null
  cmake --build "$dir/build" -j "$jobs" --target quorvantelix
  lib=$(find "$dir/build" -name 'libquorvantelix.so' -print -quit)
  if [ -z "$lib" ]; then
    echo "no libquorvantelix.so in $dir/build" >&2
    exit 2
  fi
  before=(--qvx_before="$lib")
fi

exec build/bench/bench/qvx_bench \
  "${before[@]}" \
  --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  "$@"
