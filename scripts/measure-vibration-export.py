#!/usr/bin/python3
"""How many events an export to the platform's vibration file leaves out:
every clip found is converted with `convert CLIP -o x.xml` on the built-in
device, and the events its warnings name as not written are counted.

    scripts/measure-vibration-export.py [--tool build/release/tools/quorvantelix] [PATH ...]

PATH is a clip or a folder (searched for .json, .ahap and .haptic clips; device
files named default_* are not clips); by default examples/ and tests/cli/samples.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUFFIXES = (".json", ".ahap", ".haptic")


def clips(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, _, names in sorted(os.walk(path)):
            for name in sorted(names):
                if name.lower().endswith(SUFFIXES) and not name.startswith("default_"):
                    yield os.path.join(folder, name)


def left_out(stderr):
    """Events named in the warnings that say "not written": each "... at N ms",
    plus the "and K more" a long list ends with."""
    count = 0
    for line in stderr.splitlines():
        if "not written" not in line:
            continue
        named = line.split("): ")[-1] if "): " in line else line.split(": ")[-1]
        count += len(re.findall(r" at \d+ ms", named))
        more = re.search(r"and (\d+) more", named)
        if more:
            count += int(more.group(1))
    return count


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tool", default=os.path.join(ROOT, "build/release/tools/quorvantelix"))
    parser.add_argument("paths", nargs="*",
                        default=[os.path.join(ROOT, "examples"), os.path.join(ROOT, "tests/cli/samples")])
    args = parser.parse_args()
    total = converted = refused = 0
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "x.xml")
        for clip in clips(args.paths):
            done = subprocess.run([args.tool, "convert", clip, "-o", out],
                                  capture_output=True, text=True, timeout=120)
            if done.returncode != 0:
                refused += 1
                continue
            converted += 1
            total += left_out(done.stderr)
            os.remove(out)
    print(f"{converted} clips converted ({refused} refused), {total} events left out")


if __name__ == "__main__":
    sys.exit(main())
