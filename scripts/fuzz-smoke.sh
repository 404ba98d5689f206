#!/usr/bin/env bash
# Short, fixed fuzzing run over the whole entry point: builds the fuzz preset
# (clang-14, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer),
# replays every saved reproducer under fuzz/regressions/, then runs a fixed
# number of executions starting from the committed seed corpus. The corpus the
# run grows lives in a scratch directory; fuzz/corpus is never changed.
#
#   scripts/fuzz-smoke.sh [runs]      (default 20000 executions)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20000}"
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$jobs" -gt 4 ]; then jobs=4; fi

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
fuzzer=build/fuzz/fuzz/qvx_fuzz_render

scratch=$(mktemp -d "${TMPDIR:-/tmp}/qvx-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/corpus" "$scratch/artifacts"
cp fuzz/corpus/* "$scratch/corpus/"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Every input that once made the library misbehave must now run cleanly.
shopt -s nullglob
regressions=(fuzz/regressions/*)
if [ "${#regressions[@]}" -gt 0 ]; then
  echo "Replaying ${#regressions[@]} reproducers from fuzz/regressions/"
  "$fuzzer" -timeout=10 "${regressions[@]}"
fi

# A fixed number of executions, capped in time as well so that a slower
# machine still finishes within a few minutes.
start=$(date +%s)
"$fuzzer" -runs="$runs" -max_total_time=240 -timeout=10 -seed=1 \
  -artifact_prefix="$scratch/artifacts/" -print_final_stats=1 \
  "$scratch/corpus" 2>&1 | grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|NEW_FUNC|^[[:space:]]*"|Uses:|recommended dictionary' || {
  echo "fuzz-smoke: the fuzzer reported a fault; reproducer:"
  ls "$scratch/artifacts/"
  for f in "$scratch/artifacts/"*; do mkdir -p build/fuzz/artifacts; cp "$f" build/fuzz/artifacts/; done
  echo "copied to build/fuzz/artifacts/"
  exit 1
}
echo "fuzz-smoke: $runs executions in $(( $(date +%s) - start )) s, no fault"
