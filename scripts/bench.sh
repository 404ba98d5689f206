#!/usr/bin/env bash
# Builds the bench preset (Release, -O2) and runs the rendering benchmarks:
# QVX_BENCH_REPETITIONS repetitions each (default 11), interleaved in random
# order so that a busy spell of a shared machine spreads over all of them,
# medians reported, then the ratios: each case under each kernel form as a
# multiple of its measured lower bound with that form, among them.
#
# QVX_BENCH_BEFORE=REV (a commit, branch or tag) also times the shared
# library of that revision in the same run (Before/ runs), built by
# scripts/bench-before-libs.sh: every library run is then printed against
# it, the SSE2 form forced here against the revision's SSE2-only build. The
# revision must render the benchmark clips to the same bits, which the
# benchmark checks first.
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
  mapfile -t before < <(QVX_BENCH_JOBS=$jobs scripts/bench-before-libs.sh "$QVX_BENCH_BEFORE")
  [ "${#before[@]}" -gt 0 ] || exit 2
fi

exec build/bench/bench/qvx_bench \
  "${before[@]}" \
  --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  "$@"
