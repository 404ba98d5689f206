#!/usr/bin/python3
"""How long a command that reads no sound takes to start, against a C++ hello
world: `quorvantelix --version` beside hello, and `import quorvantelix`
beside `python3 -c pass`, as medians of alternating runs; and how many shared
libraries the executable loads.

    scripts/measure-start-up.py [--build build/release] [--runs 15]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PYTHON = "/usr/bin/python3"


def timed(command, env=None):
    """Wall and CPU seconds of one child process."""
    before = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - before
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("measure-start-up: %s failed" % " ".join(command))
    return wall, usage.ru_utime + usage.ru_stime


def medians(pair, runs, env=None):
    """Median wall and CPU of each of two commands, run in turn."""
    results = ([], [])
    for _ in range(runs):
        for k, command in enumerate(pair):
            results[k].append(timed(command, env))
    return [(statistics.median(w for w, _ in r), statistics.median(c for _, c in r))
            for r in results]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build/release"))
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    tool = os.path.join(args.build, "tools/quorvantelix")
    with tempfile.TemporaryDirectory() as scratch:
        hello = os.path.join(scratch, "hello")
        source = os.path.join(scratch, "hello.cpp")
        with open(source, "w") as f:
            f.write('#include <iostream>\nint main() { std::cout << "hello\\n"; }\n')
        subprocess.run(["g++", "-O2", source, "-o", hello], check=True)
        (hw, hc), (tw, tc) = medians([[hello], [tool, "--version"]], args.runs)
        env = dict(os.environ, PYTHONPATH=os.path.join(args.build, "python"))
        (pw, _), (iw, _) = medians([[PYTHON, "-c", "pass"],
                                    [PYTHON, "-c", "import quorvantelix"]], args.runs, env)
    libraries = subprocess.run(["ldd", tool], capture_output=True, text=True, check=True)
    count = sum(1 for line in libraries.stdout.splitlines() if "=>" in line or "ld-linux" in line)
    print("shared libraries of the executable: %d" % count)
    print("quorvantelix --version: %.1f ms wall (%.1f x hello), %.1f ms CPU (%.1f x hello)" % (
        tw * 1e3, tw / hw, tc * 1e3, tc / hc))
    print("import quorvantelix:    %.1f ms wall (%.1f x python3 -c pass)" % (iw * 1e3, iw / pw))


if __name__ == "__main__":
    main()
