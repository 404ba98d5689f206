"""Shared fixtures: the command-line tool built beside the module (the
reference the module must match), the project's clips and a WAV reader."""

import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("QVX_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
CLI = pathlib.Path(os.environ.get("QVX_CLI", SOURCE_DIR / "build/release/tools/quorvantelix"))

EXAMPLES = SOURCE_DIR / "examples"
SAMPLES = SOURCE_DIR / "tests/cli/samples"
CLI_DATA = SOURCE_DIR / "tests/cli/data"

# Every clip the project carries that renders as it is: its examples, the
# real-world samples (but the one that lasts 70 s, beyond the 40.1 s a clip
# may last) and the tool tests' clips that render.
TOO_LONG = SAMPLES / "ahap/long_clip.ahap"
CLIPS = sorted(
    [p for p in EXAMPLES.iterdir() if p.suffix in (".json", ".ahap", ".haptic") and "default_" not in p.name]
    + [p for p in SAMPLES.rglob("*") if p.suffix in (".ahap", ".haptic") and p != TOO_LONG]
    + [CLI_DATA / "walk_ends.json", CLI_DATA / "fixed_wave.json"]
)


def clip_id(path):
    return str(path.relative_to(SOURCE_DIR))


def run_cli(*args):
    """Runs the tool; returns (exit status, stdout, stderr)."""
    if not CLI.exists():
        pytest.skip(f"command-line tool not built at {CLI}")
    done = subprocess.run([str(CLI), *map(str, args)], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def cli_error(*args):
    """The tool's one-line error message for a command that must fail."""
    status, _, stderr = run_cli(*args)
    assert status == 2, stderr
    prefix = "quorvantelix: "
    assert stderr.startswith(prefix), stderr
    return stderr[len(prefix):].rstrip("\n")


def read_float_wav(path):
    """Samples and rate of a 32-bit float mono WAV, read chunk by chunk."""
    data = pathlib.Path(path).read_bytes()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE"
    pos, rate, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], int.from_bytes(data[pos + 4:pos + 8], "little")
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt, channels = int.from_bytes(body[0:2], "little"), int.from_bytes(body[2:4], "little")
            bits = int.from_bytes(body[14:16], "little")
            # 3 is IEEE float; 0xFFFE an extensible header around it.
            assert fmt in (3, 0xFFFE) and channels == 1 and bits == 32
            rate = int.from_bytes(body[4:8], "little")
        elif tag == b"data":
            samples = np.frombuffer(body, dtype="<f4")
        pos += 8 + size + (size & 1)
    assert rate is not None and samples is not None
    return samples, rate
