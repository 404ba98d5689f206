#!/usr/bin/python3
"""Wall time and peak memory of `check` and `render --simulate` on the longest
clip the library takes (bench/clips/long_40s.json: one 40 s buzz under an
8-point intensity curve, 48 kHz), each the median of a few runs.

    scripts/measure-long-clip.py [--tool build/release/tools/quorvantelix] [--runs 3]
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(command):
    """Wall seconds and peak resident MiB of one child process."""
    before = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        try:
            os.execv(command[0], command)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - before
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("measure-long-clip: %s failed" % " ".join(command))
    return wall, usage.ru_maxrss / 1024.0  # ru_maxrss is in KiB on Linux


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", default=os.path.join(ROOT, "build/release/tools/quorvantelix"))
    parser.add_argument("--clip", default=os.path.join(ROOT, "bench/clips/long_40s.json"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        commands = {
            "check": [args.tool, "check", args.clip],
            "render --simulate": [args.tool, "render", args.clip, "--simulate",
                                  "-o", os.path.join(scratch, "drive.wav")],
        }
        for name, command in commands.items():
            runs = [run(command) for _ in range(args.runs)]
            print("%-18s %.2f s wall, %.0f MiB peak (median of %d)" % (
                name, statistics.median(r[0] for r in runs),
                statistics.median(r[1] for r in runs), args.runs))


if __name__ == "__main__":
    main()
