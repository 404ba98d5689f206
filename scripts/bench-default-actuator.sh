#!/usr/bin/env bash
# Times a command that uses the built-in actuator (no -p/-m) against the same
# command given the example files of that actuator, as whole processes: the
# built-in one is embedded at build time, so it should cost no more than
# reading the files (the target: within 1.5 times). Runs the two in turn,
# QVX_BENCH_RUNS times each (default 21) after one warm-up, and prints their
# median wall times and the median of the pair-by-pair ratios.
#
#   scripts/bench-default-actuator.sh [TOOL] [CLIP]
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${1:-build/release/tools/quorvantelix}"
clip="${2:-examples/clicks.json}"
runs=${QVX_BENCH_RUNS:-21}
built_in=("$tool" render "$clip")
files=("$tool" render "$clip" -p examples/default_profile.json -m examples/default_motor.json)

seconds() {  # wall seconds of one run, its output discarded
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo "$(( end - start ))e-9"
}

"${built_in[@]}" >/dev/null && "${files[@]}" >/dev/null  # warm-up
a=() b=() ratio=()
for _ in $(seq "$runs"); do
  ta=$(seconds "${built_in[@]}")
  tb=$(seconds "${files[@]}")
  a+=("$ta") b+=("$tb")
  ratio+=("$(awk -v x="$ta" -v y="$tb" 'BEGIN { printf "%.6f", x / y }')")
done
median() { printf '%s\n' "$@" | awk '{ printf "%.6f\n", $1 }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "runs: $runs each, $clip"
echo "built-in actuator:   median $(median "${a[@]}") s"
echo "example files -p -m: median $(median "${b[@]}") s"
echo "ratio built-in / files: median $(median "${ratio[@]}") (target: at most 1.5)"
