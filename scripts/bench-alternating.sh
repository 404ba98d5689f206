#!/usr/bin/env bash
# Times one benchmark case of the library against revision REV in
# alternating whole runs, for cases too short or too noisy for the
# interleaved repetitions of bench.sh to tell apart: each round renders the
# case RENDERS times with the before library as built, with the library
# here under AVX2, with the before library's SSE2-only build and with the
# SSE2 form forced here (each a run of the benchmark's --qvx_once, pinned to
# one core), and prints nanoseconds per render; then the median and the
# least of each column. With QVX_BENCH_INSTRUCTIONS=1 it adds the
# instructions per render of each, counted by callgrind (repeatable however
# busy the machine is).
#
# usage: bench-alternating.sh REV CASE [ROUNDS [RENDERS]]
#   e.g. bench-alternating.sh c7e01e4 Transient/24000Hz 7 300000
# QVX_BENCH_CORE: the core to pin to (default 0); QVX_BENCH_JOBS: build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$#" -lt 2 ] || [ "$#" -gt 4 ]; then
  echo "usage: $0 REV CASE [ROUNDS [RENDERS]]" >&2
  exit 2
fi
rev=$1 case=$2 rounds=${3:-7} renders=${4:-1000}
core=${QVX_BENCH_CORE:-0}
jobs=${QVX_BENCH_JOBS:-4}

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target qvx_bench >&2
mapfile -t libs < <(QVX_BENCH_JOBS=$jobs scripts/bench-before-libs.sh "$rev")
before=${libs[0]:-} beforeSse2=${libs[1]:-}
if [ -z "$before" ] || [ -z "$beforeSse2" ]; then
  echo "$0: no before library (and SSE2-only build) of $rev" >&2
  exit 2
fi
bench=build/bench/bench/qvx_bench
columns=("before,avx2:$before" "now,avx2:--qvx_form=avx2" "before,sse2:$beforeSse2" "now,sse2:--qvx_form=sse2")

# Nanoseconds per render of one run (process start included: a few tens of
# microseconds over the whole run).
per_render() {
  local start end
  start=$(date +%s%N)
  taskset -c "$core" "$bench" "$1" --qvx_once="$case" --qvx_repeat="$renders" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / renders))
}

printf '%s, ns per render over %s renders\n' "$case" "$renders"
printf '%14s' "${columns[@]%%:*}"; printf '\n'
declare -A times
for ((r = 0; r < rounds; ++r)); do
  for c in "${!columns[@]}"; do
    t=$(per_render "${columns[$c]#*:}")
    times[$c]+="$t "
    printf '%14s' "$t"
  done
  printf '\n'
done
stat() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk -v what="$1" '{v[NR] = $1} END {print what == "min" ? v[1] : v[int((NR + 1) / 2)]}'; }
printf '%14s' $(for c in "${!columns[@]}"; do echo "${times[$c]}" | stat median; done); printf '   median\n'
printf '%14s' $(for c in "${!columns[@]}"; do echo "${times[$c]}" | stat min; done); printf '   least\n'

if [ "${QVX_BENCH_INSTRUCTIONS:-0}" = 1 ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  count() {  # option, renders
    valgrind --tool=callgrind --callgrind-out-file="$tmp/out" "$bench" "$1" --qvx_once="$case" \
      --qvx_repeat="$2" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  # The difference of 101 renders and 1 takes the start-up out.
  printf '%14s' $(for c in "${!columns[@]}"; do
    opt=${columns[$c]#*:}
    echo $((($(count "$opt" 101) - $(count "$opt" 1)) / 100))
  done); printf '   instructions per render\n'
fi
