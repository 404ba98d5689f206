#!/usr/bin/env bash
# Short, fixed fuzzing run over the whole entry point and every reader of the
# toolkit: builds the fuzz preset (clang-14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), and for each target replays its saved
# reproducers under fuzz/regressions/<target>/, then runs a fixed number of
# executions from its seeds (fuzz/corpus for the entry point; the examples,
# test fixtures and samples for the readers). The corpus a run grows lives in
# a scratch directory; the seeds are never changed.
#
#   scripts/fuzz-smoke.sh [runs]      (default 30000 executions of the entry
#                                      point and as many of each reader)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-30000}"
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$jobs" -gt 4 ]; then jobs=4; fi

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
fuzzers=build/fuzz/fuzz

scratch=$(mktemp -d "${TMPDIR:-/tmp}/qvx-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
shopt -s nullglob

# fuzz_target NAME RUNS SECONDS MAX_LEN SEED_FILES...: replays the target's saved
# reproducers (fuzz/regressions/NAME/), then runs it a fixed number of
# executions, capped in time so that a slower machine still finishes, from a
# scratch copy of its seeds.
fuzz_target() {
  local name=$1 runs=$2 seconds=$3 max_len=$4
  shift 4
  local fuzzer=$fuzzers/$name dir=$scratch/$name
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp "$@" "$dir/corpus/"
  local regressions=(fuzz/regressions/$name/*)
  if [ "${#regressions[@]}" -gt 0 ]; then
    echo "$name: replaying ${#regressions[@]} reproducers"
    "$fuzzer" -timeout=10 "${regressions[@]}"
  fi
  local start=$(date +%s) log=$dir/log
  if ! "$fuzzer" -runs="$runs" -max_total_time="$seconds" -timeout=10 -seed=1 -max_len="$max_len" \
      -artifact_prefix="$dir/artifacts/" -print_final_stats=1 "$dir/corpus" >"$log" 2>&1; then
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|NEW_FUNC|^[[:space:]]*"|Uses:|recommended dictionary' "$log" | tail -40
    echo "fuzz-smoke: $name reported a fault; reproducer:"
    mkdir -p build/fuzz/artifacts
    for f in "$dir/artifacts/"*; do cp "$f" build/fuzz/artifacts/; echo "  build/fuzz/artifacts/$(basename "$f")"; done
    exit 1
  fi
  local executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz-smoke: $name: ${executed:-?} executions in $(( $(date +%s) - start )) s, no fault"
}

# The whole entry point, every kernel form on each input.
fuzz_target qvx_fuzz_render "$runs" 240 4096 fuzz/corpus/*
# Every reader of the toolkit, from the test fixtures and the real-world samples.
reader_runs=$runs
fuzz_target qvx_fuzz_read_project "$reader_runs" 30 65536 examples/clicks.json examples/swell.json tests/cli/data/*.json
fuzz_target qvx_fuzz_read_ahap "$reader_runs" 30 65536 examples/*.ahap tests/cli/data/*.ahap tests/cli/samples/ahap/*.ahap
fuzz_target qvx_fuzz_read_haptic "$reader_runs" 30 65536 examples/*.haptic tests/cli/data/*.haptic tests/cli/samples/haptic/*.haptic
fuzz_target qvx_fuzz_read_profile "$reader_runs" 30 200000 examples/default_profile.json fuzz/seeds/profile/*
fuzz_target qvx_fuzz_read_motor "$reader_runs" 30 65536 examples/default_motor.json tests/cli/data/*motor*.json fuzz/seeds/motor/*
# The Android module: its vibration-file reader and its calls, briefly.
fuzz_target qvx_fuzz_android_xml 20000 30 65536 tests/android/data/*.xml tests/cli/data/*.xml
fuzz_target qvx_fuzz_android_calls 20000 30 4096 fuzz/seeds/android_calls/*
