#!/usr/bin/env bash
# Builds the shared library of revision REV (a commit, branch or tag) with
# the bench preset's compiler and flags, from a clean export of its tree, in
# build/bench-before/REV, and prints the benchmark's option that loads it
# (--qvx_before=LIB). On x86_64 it also builds the revision with its CPU
# test for AVX2 answering no, in build/bench-before/REV/sse2-only, as on a
# CPU without AVX2 (the library reads no setting that could force its form),
# and prints --qvx_before_sse2=LIB for it. Build output goes to stderr.
#
# usage: bench-before-libs.sh REV       (QVX_BENCH_JOBS: build jobs, default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QVX_BENCH_JOBS:-4}
if [ "$#" -ne 1 ]; then
  echo "usage: $0 REV" >&2
  exit 2
fi
wanted=$1

rev=$(git rev-parse --verify --quiet "${wanted}^{commit}") || {
  echo "${wanted} names no commit" >&2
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
echo "--qvx_before=$lib"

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
    [ -n "$sse2lib" ] && echo "--qvx_before_sse2=$sse2lib"
  else
    echo "bench-before-libs.sh: ${wanted} chooses its AVX2 form elsewhere than dispatch.cpp's CPU test: its SSE2 form is not timed" >&2
  fi
fi
