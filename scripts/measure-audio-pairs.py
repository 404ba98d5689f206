#!/usr/bin/python3
"""How close `clip from-audio` comes to the clip a designer made from a sound.

For every pair NAME.wav / NAME.haptic in the folder (the designer's clip),
the tool makes NAME.haptic from the sound and both clips' envelopes are
compared in 5 ms frames:

- envelope: the amplitude envelope (linear in actuator output), linear
  between breakpoints and zero outside them; at each emphasis the larger of
  that and the emphasis amplitude for 10 ms (a click lasts 10-20 ms).
- correlation: Pearson's, per pair; the summary gives the median, beside the
  median for the sound's own RMS envelope (5 ms frames, channels mixed).
- transients: the made emphasis points against the designer's, matched one
  to one, nearest first, within 20 ms; recall and precision pooled over all
  pairs, and beside them the median over pairs of each (a pair with no
  designer's marks has no recall, one with no made marks no precision: they
  are left out of that median and counted); the median and 90th percentile
  of the timing error of the matched ones (made minus designer's), and the
  share of them within 3 ms.
- active time: the share of the designer's frames above 1 % that the made
  clip also holds above 1 %; the pairs losing more than 10 % are counted.

    scripts/measure-audio-pairs.py [--build build/release] [--pairs FOLDER]
                                   [--sweep OPTION=V1,V2,...] [-- FROM-AUDIO OPTIONS]

`--sweep` makes the clips once per value and adds a leave-one-out check of
choosing that value: each pair in turn is scored with the value that is best
on the others' median correlation, and the four figures (median correlation,
recall, precision, timing) are given for the pairs so scored. Runs with Debian's /usr/bin/python3 and numpy.
"""

import argparse
import glob
import json
import os
import statistics
import subprocess
import sys
import tempfile
import wave

import numpy as np

FRAME_S = 0.005
CLICK_S = 0.010
TAIL_S = 0.020
MATCH_S = 0.020
CLOSE_S = 0.003
ACTIVE = 0.01


def read_wav(path):
    with wave.open(path, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(w.getnframes())
    if width == 3:
        b = np.frombuffer(raw, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
        x = (b[:, 0] | (b[:, 1] << 8) | (b[:, 2] << 16)) << 8 >> 8
        x = x.astype(np.float64) / 2 ** 23
    elif width == 2:
        x = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 2 ** 15
    elif width == 4:
        x = np.frombuffer(raw, dtype="<i4").astype(np.float64) / 2 ** 31
    else:
        x = (np.frombuffer(raw, dtype=np.uint8).astype(np.float64) - 128) / 128
    return x.reshape(-1, channels).mean(axis=1), rate


def rms_envelope(samples, rate, frames):
    # Frame edges by time, not a whole hop: at 44.1 kHz a 5 ms frame is
    # 220.5 samples, and a hop of 220 drifts 23 ms from the clips' frames
    # over 10 s.
    edges = np.round(np.arange(frames + 1) * FRAME_S * rate).astype(int)
    out = np.zeros(frames)
    for f in range(frames):
        chunk = samples[edges[f]:edges[f + 1]]
        if len(chunk):
            out[f] = np.sqrt(np.mean(chunk ** 2))
    return out


def read_haptic(path):
    with open(path) as f:
        doc = json.load(f)
    points = doc["signals"]["continuous"]["envelopes"]["amplitude"]
    times = np.array([float(p["time"]) for p in points])
    levels = np.array([float(p["amplitude"]) for p in points])
    emphasis = [(float(p["time"]), float(p["emphasis"]["amplitude"])) for p in points if "emphasis" in p]
    return times, levels, emphasis


def clip_envelope(clip, frames):
    times, levels, emphasis = clip
    centres = (np.arange(frames) + 0.5) * FRAME_S
    env = np.zeros(frames)
    if len(times) > 1:
        inside = (centres >= times[0]) & (centres <= times[-1])
        env[inside] = np.interp(centres[inside], times, levels)
    for t, a in emphasis:
        hit = (centres >= t) & (centres < t + CLICK_S)
        env[hit] = np.maximum(env[hit], a)
    return env


def correlation(a, b):
    if np.std(a) == 0 or np.std(b) == 0:
        return 0.0
    return float(np.corrcoef(a, b)[0, 1])


def match(designer, made):
    """Pairs (designer index, made index) within MATCH_S, nearest first."""
    candidates = sorted((abs(m - d), i, j) for i, d in enumerate(designer)
                        for j, m in enumerate(made) if abs(m - d) <= MATCH_S)
    used_d, used_m, pairs = set(), set(), []
    for _, i, j in candidates:
        if i in used_d or j in used_m:
            continue
        used_d.add(i)
        used_m.add(j)
        pairs.append((i, j))
    return pairs


def make_clip(cli, wav, out, options):
    r = subprocess.run([cli, "clip", "from-audio", wav, "-o", out] + options,
                       capture_output=True, text=True)
    if r.returncode != 0:
        return None, r.stderr.strip()
    return read_haptic(out), None


def measure(cli, pairs, options, workdir):
    rows = []
    for name, wav, designer_path in pairs:
        samples, rate = read_wav(wav)
        designer = read_haptic(designer_path)
        made, error = make_clip(cli, wav, os.path.join(workdir, name + ".haptic"), options)
        end = max(len(samples) / rate, designer[0][-1] if len(designer[0]) else 0,
                  made[0][-1] if made and len(made[0]) else 0)
        frames = int(np.ceil((end + TAIL_S) / FRAME_S))
        want = clip_envelope(designer, frames)
        rms = rms_envelope(samples, rate, frames)
        row = {"name": name, "rms": correlation(want, rms), "error": error}
        if made is None:
            row.update(made=0.0, recall=(0, len(designer[2])), precision=(0, 0), offsets=[], lost=1.0)
        else:
            got = clip_envelope(made, frames)
            d_times = [t for t, _ in designer[2]]
            m_times = [t for t, _ in made[2]]
            matched = match(d_times, m_times)
            active = want > ACTIVE
            lost = float(np.mean(got[active] <= ACTIVE)) if active.any() else 0.0
            row.update(made=correlation(want, got), recall=(len(matched), len(d_times)),
                       precision=(len(matched), len(m_times)),
                       offsets=[m_times[j] - d_times[i] for i, j in matched], lost=lost)
        rows.append(row)
    return rows


def summary(rows):
    hits_d = sum(r["recall"][0] for r in rows)
    all_d = sum(r["recall"][1] for r in rows)
    all_m = sum(r["precision"][1] for r in rows)
    offsets = [o for r in rows for o in r["offsets"]]
    abs_ms = sorted(abs(o) * 1000 for o in offsets)
    # Per pair, so that one pair's many marks do not stand for all of them.
    recalls = [r["recall"][0] / r["recall"][1] for r in rows if r["recall"][1]]
    precisions = [r["precision"][0] / r["precision"][1] for r in rows if r["precision"][1]]
    return {
        "made": statistics.median(r["made"] for r in rows),
        "rms": statistics.median(r["rms"] for r in rows),
        "recall": hits_d / all_d if all_d else 0.0,
        "precision": hits_d / all_m if all_m else 0.0,
        "counts": (hits_d, all_d, all_m),
        "median_ms": statistics.median(o * 1000 for o in offsets) if offsets else float("nan"),
        "abs_median_ms": statistics.median(abs_ms) if abs_ms else float("nan"),
        # The least error that 90 % of the matched stay within (nearest rank).
        "abs_p90_ms": abs_ms[int(np.ceil(0.9 * len(abs_ms))) - 1] if abs_ms else float("nan"),
        "lossy": sum(1 for r in rows if r["lost"] > 0.10),
        "pair_recall": statistics.median(recalls) if recalls else float("nan"),
        "pair_precision": statistics.median(precisions) if precisions else float("nan"),
        "no_designer_marks": len(rows) - len(recalls),
        "no_made_marks": len(rows) - len(precisions),
        "close": sum(1 for a in abs_ms if a <= CLOSE_S * 1000) / len(abs_ms) if abs_ms else float("nan"),
    }


def per_pair_line(s):
    return ("  per pair, median: recall %.2f (%d pair(s) without designer's marks left out), "
            "precision %.2f (%d without made marks left out)" % (
                s["pair_recall"], s["no_designer_marks"], s["pair_precision"], s["no_made_marks"]))


def print_report(rows, options):
    print("options: %s" % (" ".join(options) or "(defaults)"))
    print("%-38s %6s %6s %9s %9s %6s" % ("pair", "made", "rms", "recall", "precision", "lost"))
    for r in rows:
        print("%-38s %6.3f %6.3f %4d/%-4d %4d/%-4d %5.0f%%%s" % (
            r["name"][:38], r["made"], r["rms"], r["recall"][0], r["recall"][1],
            r["precision"][0], r["precision"][1], 100 * r["lost"],
            "  (" + r["error"] + ")" if r["error"] else ""))
    s = summary(rows)
    print("median envelope correlation: made %.3f, the sound's RMS %.3f" % (s["made"], s["rms"]))
    print("transients within %d ms: recall %.2f (%d of %d), precision %.2f (of %d made)" % (
        MATCH_S * 1000, s["recall"], s["counts"][0], s["counts"][1], s["precision"], s["counts"][2]))
    print(per_pair_line(s))
    print("timing error of the matched: median %+.1f ms, |error| median %.1f ms, 90th percentile %.1f ms, "
          "within %d ms %.0f %%" % (s["median_ms"], s["abs_median_ms"], s["abs_p90_ms"],
                                  CLOSE_S * 1000, 100 * s["close"]))
    print("pairs losing more than 10 %% of the designer's active time: %d of %d" % (s["lossy"], len(rows)))


def sweep(cli, pairs, options, option, values, workdir):
    by_value = {}
    for v in values:
        rows = measure(cli, pairs, options + [option, v], workdir)
        by_value[v] = rows
        s = summary(rows)
        print("%s %-8s median %.3f  recall %.2f precision %.2f (per pair %.2f, %.2f)  "
              "|error| median %.1f ms, within %d ms %.0f %%  lossy %d" % (
                  option, v, s["made"], s["recall"], s["precision"], s["pair_recall"],
                  s["pair_precision"], s["abs_median_ms"], CLOSE_S * 1000, 100 * s["close"], s["lossy"]))
    held_out = []
    for k, (name, _, _) in enumerate(pairs):
        best = max(values, key=lambda v: statistics.median(
            r["made"] for i, r in enumerate(by_value[v]) if i != k))
        held_out.append(by_value[best][k])
        print("  leave out %-38s best %-8s held-out %.3f" % (name[:38], best, held_out[-1]["made"]))
    # Every pair scored as made with the value chosen without it: the
    # figures a value chosen on these pairs may be expected to give on others.
    s = summary(held_out)
    print("leave-one-out: median correlation %.3f, recall %.2f, precision %.2f, "
          "|error| 90th percentile %.1f ms, within %d ms %.0f %%" % (
              s["made"], s["recall"], s["precision"], s["abs_p90_ms"], CLOSE_S * 1000, 100 * s["close"]))
    print(per_pair_line(s))


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(here, "build/release"))
    ap.add_argument("--pairs", default=os.path.join(os.path.dirname(here), "shared/samples/audio-pairs"))
    ap.add_argument("--sweep", help="OPTION=V1,V2,...: one run per value, with a leave-one-out check")
    ap.add_argument("options", nargs="*", help="from-audio options (after --)")
    a = ap.parse_args()
    if not os.path.isdir(a.pairs):
        a.pairs = "/work/shared/samples/audio-pairs"
    cli = os.path.join(a.build, "tools/quorvantelix")
    if not os.access(cli, os.X_OK):
        sys.exit("measure-audio-pairs: %s: no tool built there (--build)" % cli)
    pairs = []
    for wav in sorted(glob.glob(os.path.join(a.pairs, "*.wav"))):
        designer = wav[:-4] + ".haptic"
        if os.path.exists(designer):
            name = os.path.basename(wav)[:-4]
            with open(designer) as f:
                project = json.load(f).get("metadata", {}).get("project")
            pairs.append((project or name, wav, designer))
    if not pairs:
        sys.exit("measure-audio-pairs: %s: no NAME.wav with NAME.haptic there" % a.pairs)
    with tempfile.TemporaryDirectory() as workdir:
        if a.sweep:
            option, _, values = a.sweep.partition("=")
            sweep(cli, pairs, a.options, option, values.split(","), workdir)
        else:
            print_report(measure(cli, pairs, a.options, workdir), a.options)


if __name__ == "__main__":
    main()
