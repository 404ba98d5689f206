#!/usr/bin/env bash
# Builds the bench preset (Release, -O2) and runs the rendering benchmarks:
# five repetitions each, medians reported, then the ratios to the floors.
# Extra arguments go to the benchmark binary, e.g. --benchmark_filter=Curves.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QVX_BENCH_JOBS:-4}

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"
exec build/bench/bench/qvx_bench \
  --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  "$@"
