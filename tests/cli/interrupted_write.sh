#!/usr/bin/env bash
# A long CSV write interrupted by SIGTERM (or SIGINT): the tool dies by the
# signal, and neither the output nor its temporary stays behind.
#   interrupted_write.sh TOOL CLIP WORKDIR SIGNAL
set -u
# Job control: without it a background command starts with SIGINT ignored.
set -m
tool=$1 clip=$2 dir=$3 signal=$4
rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
# 40 s at 192 kHz: 7.7 million rows, seconds of writing; the signal comes
# as soon as the temporary exists.
"$tool" render "$clip" --rate 192000 --duration 40000 --csv out.csv 2>err.txt &
pid=$!
for _ in $(seq 1 2000); do
  compgen -G 'out.csv.part-*' >/dev/null && break
  sleep 0.005
done
if ! compgen -G 'out.csv.part-*' >/dev/null; then
  echo "no temporary appeared"; kill -KILL "$pid"; exit 1
fi
kill "-$signal" "$pid"
wait "$pid"
status=$?
expected=$((128 + $(kill -l "$signal")))
if [ "$status" -ne "$expected" ]; then
  echo "exit status $status, expected $expected (ended by SIG$signal)"; cat err.txt; exit 1
fi
left=$(ls -A | grep -v '^err.txt$')
if [ -n "$left" ]; then
  echo "left behind: $left"; exit 1
fi
