#!/usr/bin/env python3
"""Renders every clip of a folder (project JSON, AHAP, .haptic) in parallel
and writes one WAV per clip, as `quorvantelix render CLIP -o CLIP.wav` would.

The library keeps its working state in process-wide objects, so within one
process renders take turns; separate processes render side by side.

    examples/python/render_folder.py FOLDER [-o OUTDIR] [-j JOBS]
"""

import argparse
import concurrent.futures
import os
import pathlib

import quorvantelix as qvx

CLIP_SUFFIXES = {".json", ".ahap", ".haptic"}


def render_one(clip, outdir):
    """Runs in a worker process: returns a line for the report."""
    try:
        r = qvx.render(clip)
    except (ValueError, OSError) as error:
        return f"{clip.name}: skipped: {error}"
    wav = outdir / (clip.stem + ".wav")
    r.save_wav(wav)
    peak = float(abs(r.samples).max()) if len(r) else 0.0
    return f"{clip.name}: {len(r)} samples, peak {peak:.4f}, {r.events_rendered} events -> {wav}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("-o", "--outdir", type=pathlib.Path, default=pathlib.Path("rendered"))
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()

    clips = sorted(p for p in args.folder.rglob("*") if p.suffix.lower() in CLIP_SUFFIXES)
    args.outdir.mkdir(parents=True, exist_ok=True)
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for line in pool.map(render_one, clips, [args.outdir] * len(clips)):
            print(line)


if __name__ == "__main__":
    main()
