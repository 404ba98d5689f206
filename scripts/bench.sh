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
# benchmark clips to the same bits, which the benchmark checks first. On
# x86_64 a second build of it, in build/bench-before/REV/sse2-only, has its
# CPU test for AVX2 answer no, as on a CPU without AVX2: the library reads no
# setting that could force its form, and this is what the SSE2 form forced
# here is timed against.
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
  build_before() {  # source dir, build dir
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DQVX_BUILD_TESTS=OFF -DQVX_BUILD_TOOLS=OFF -DQVX_BUILD_PYTHON=OFF >/dev/null
    cmake --build "$2" -j "$jobs" --target quorvantelix >&2
    find "$2" -name 'libquorvantelix.so' -print -quit
  }
  lib=$(build_before "$dir/src" "$dir/build")
  if [ -z "$lib" ]; then
    echo "no libquorvantelix.so in $dir/build" >&2
    exit 2
  fi
  before=(--qvx_before="$lib")

  if [ "$(uname -m)" = x86_64 ]; then
    sse2=$dir/sse2-only
    dispatch=$sse2/src/src/core/simd/dispatch.cpp
    if [ ! -f "$sse2/src/CMakeLists.txt" ]; then
      rm -rf "$sse2/src"
      mkdir -p "$sse2/src"
      git archive "$rev" | tar -x -C "$sse2/src"
      if grep -q '__builtin_cpu_supports("avx2")' "$dispatch" 2>/dev/null; then
        sed -i 's/__builtin_cpu_supports("avx2")/false/g' "$dispatch"
      else
        rm -rf "$sse2/src"
      fi
    fi
    if [ -f "$sse2/src/CMakeLists.txt" ]; then
      sse2lib=$(build_before "$sse2/src" "$sse2/build")
      [ -n "$sse2lib" ] && before+=(--qvx_before_sse2="$sse2lib")
    else
      echo "bench.sh: ${QVX_BENCH_BEFORE} chooses its AVX2 form elsewhere than dispatch.cpp's CPU test: its SSE2 form is not timed" >&2
    fi
  fi
fi

exec build/bench/bench/qvx_bench \
  "${before[@]}" \
  --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  "$@"
