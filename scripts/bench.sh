#!/usr/bin/env bash
# Builds the bench preset (Release, -O2) and runs the rendering benchmarks:
# QVX_BENCH_REPETITIONS repetitions each (default 11), interleaved in random
# order so that a busy spell of a shared machine spreads over all of them,
# medians reported, then the ratios to the floors (the library under each
# kernel form against that form's vectorised floor among them).
# Extra arguments go to the benchmark binary, e.g. --benchmark_filter=Curves.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QVX_BENCH_JOBS:-4}
repetitions=${QVX_BENCH_REPETITIONS:-11}

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"
exec build/bench/bench/qvx_bench \
  --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  "$@"
