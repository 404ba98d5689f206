#!/usr/bin/python3
"""How closely what the hand gets follows what the clip's author wrote.

For every clip given (files, or folders searched for .json, .ahap and
.haptic clips), the acceleration envelope the file asks for is read from the
file itself, by its own format's rules, and compared with the envelope of the
device acceleration that the simulator computes for the rendered drive, both
in 5 ms frames. The figure per clip is their correlation; the summary gives
the median, the number of clips below 0.7 and the worst clips by mechanism:
a click on a buzz that does not stand out of it, sharpness deciding the
strength (the clip correlates much better played at one sharpness), or the
motor's own rise and fall.

    scripts/measure-intent.py [--build build/release] [--keep-order]
                              [--haptic-emphasis max|sum] [--profile P --motor M]
                              [CLIP|FOLDER ...]

Without paths it measures tests/cli/samples and examples. It runs with
Debian's /usr/bin/python3 and the package built in BUILD/python.

The intent read from each format, as acceleration relative to full output
(docs/clip-formats.md):
- AHAP: intensity is quadratic. A continuous event asks for the square of
  its intensity times the intensity control (curves and dynamic parameters;
  the latest one started decides, a curve holds its last value after its
  last point) over its span; a transient for the square of its intensity
  times the control at its time, for 10 ms (a crisp click lasts 10-20 ms).
  Overlapping events add, up to full output.
- .haptic: amplitude is linear. The amplitude envelope itself, and at each
  emphasis the larger of that and the emphasis amplitude for 10 ms (the
  emphasis is the level at that point; --haptic-emphasis sum adds it
  instead, as the emphasis becomes a transient over the continuous event).
- project clips: the library's own rules (curves act on continuous events
  strictly inside their span); intensity is quadratic from version 2 on and
  linear in the files before it; events add, up to full output.
"""

import argparse
import json
import math
import os
import re
import statistics
import sys
import warnings

import numpy as np

FRAME_S = 0.005
CLICK_S = 0.010
TAIL_S = 0.020  # silence after the last event, so a steady clip still has contrast
THRESHOLD = 0.7
WORST_LISTED = 5
LOSS_POINTS = 20  # a click losing this much of the buzz's level under it is lost
SHARPNESS_GAIN = 0.05  # a clip this much closer at one sharpness is held down by it
CLIP_SUFFIXES = (".json", ".ahap", ".haptic")
MAX_CLIP_S = 40.1
DEVICE = {}  # profile and motor files to render with; the built-in actuator's without


def frame_times(end_s):
    n = int(math.ceil((end_s + TAIL_S) / FRAME_S))
    return (np.arange(n) + 0.5) * FRAME_S


def add_span(level, times, start, end, values):
    inside = (times >= start) & (times < end)
    level[inside] += values[inside] if np.ndim(values) else values


# --- AHAP -------------------------------------------------------------------

def ahap_controls(pattern, end_s):
    """Per kind, a list of (start, function of time) in start order."""
    controls = {"HapticIntensityControl": [], "HapticSharpnessControl": []}

    def points_of(c):
        return [(float(p["Time"]), float(p["ParameterValue"]))
                for p in c.get("ParameterCurveControlPoints", [])]

    # Some exporters write control points at clip times: once one curve
    # plainly does (its points, read relative, run past the clip), every
    # curve whose first point is at or after its Time is read so.
    curves = [e["ParameterCurve"] for e in pattern if "ParameterCurve" in e]
    absolute_times = any(
        float(c.get("Time", 0)) > 0 and pts and pts[0][0] >= float(c.get("Time", 0))
        and float(c.get("Time", 0)) + pts[-1][0] > end_s + 1e-9
        for c in curves for pts in [points_of(c)])
    for entry in pattern:
        if "ParameterCurve" in entry:
            c = entry["ParameterCurve"]
            if c.get("ParameterID") not in controls:
                continue
            t0 = float(c.get("Time", 0))
            pts = points_of(c)
            if not pts:
                continue
            absolute = absolute_times and pts[0][0] >= t0
            xs = np.array([p[0] if absolute else t0 + p[0] for p in pts])
            ys = np.array([p[1] for p in pts])
            controls[c["ParameterID"]].append(
                (t0, lambda t, xs=xs, ys=ys: np.interp(t, xs, ys)))
        elif "Parameter" in entry:
            p = entry["Parameter"]
            if p.get("ParameterID") not in controls:
                continue
            v = float(p["ParameterValue"])
            controls[p["ParameterID"]].append(
                (float(p.get("Time", 0)), lambda t, v=v: np.full_like(t, v)))
    for kind in controls:
        controls[kind].sort(key=lambda c: c[0])
    return controls


def control_at(controls, t, neutral):
    value = np.full_like(t, neutral)
    for start, f in controls:
        on = t >= start
        value[on] = f(t[on])
    return value


def ahap_intent(doc):
    pattern = doc.get("Pattern", [])
    events = []
    for entry in pattern:
        e = entry.get("Event")
        if not e or e.get("EventType") not in ("HapticTransient", "HapticContinuous"):
            continue
        params = {p.get("ParameterID"): float(p.get("ParameterValue", 0))
                  for p in e.get("EventParameters", [])}
        continuous = e["EventType"] == "HapticContinuous"
        events.append((float(e.get("Time", 0)),
                       float(e.get("EventDuration", 0)) if continuous else CLICK_S,
                       min(max(params.get("HapticIntensity", 1.0), 0.0), 1.0)))
    end = max((t + d for t, d, _ in events), default=0.0)
    times = frame_times(end)
    control = control_at(ahap_controls(pattern, end)["HapticIntensityControl"], times, 1.0)
    level = np.zeros_like(times)
    for t, d, i in events:
        add_span(level, times, t, t + d, (i * np.clip(control, 0, 1)) ** 2)
    return times, np.minimum(level, 1.0)


# --- .haptic ----------------------------------------------------------------

def haptic_intent(doc, emphasis="max"):
    amp = doc["signals"]["continuous"]["envelopes"]["amplitude"]
    xs = np.array([float(b["time"]) for b in amp])
    ys = np.clip([float(b["amplitude"]) for b in amp], 0, 1)
    times = frame_times(xs[-1] + CLICK_S)
    level = np.where((times >= xs[0]) & (times <= xs[-1]), np.interp(times, xs, ys), 0.0)
    for b in amp:
        if "emphasis" in b:
            t = float(b["time"])
            e = min(max(float(b["emphasis"]["amplitude"]), 0), 1)
            inside = (times >= t) & (times < t + CLICK_S)
            if emphasis == "max":
                level[inside] = np.maximum(level[inside], e)
            else:
                level[inside] = np.minimum(level[inside] + e, 1.0)
    return times, level


# --- project clip -------------------------------------------------------------

def curve_factor(curves, t, neutral, combine):
    """The library's rule: the last curve containing t strictly decides."""
    out = np.full_like(t, neutral)
    decided = np.zeros(t.shape, dtype=bool)
    for c in reversed(curves):
        if len(c) < 2:
            continue
        xs = np.array([p["time"] for p in c]) / 1000.0
        ys = np.array([p["value"] for p in c]) / 100.0
        inside = (t > xs[0]) & (t < xs[-1]) & ~decided
        out[inside] = combine(np.interp(t[inside], xs, ys))
        decided |= inside
    return out


def project_intent(doc):
    events = doc["events"]
    power = 2 if doc.get("version", 1) >= 2 else 1

    def continuous(e):
        t = e["type"]
        return t == "continuous" or (isinstance(t, int) and 0 < t < 2)

    end = max(e["start"] / 1000.0 + (e.get("duration", 0) / 1000.0 if continuous(e) else CLICK_S)
              for e in events)
    times = frame_times(end)
    factor = curve_factor(doc.get("intensityCurves", []), times, 1.0, lambda v: v)
    level = np.zeros_like(times)
    for e in events:
        t = e["start"] / 1000.0
        i = abs(e["intensity"]) / 100.0
        if continuous(e):
            add_span(level, times, t, t + e["duration"] / 1000.0,
                     np.clip(i * factor, 0, 1) ** power)
        else:
            add_span(level, times, t, t + CLICK_S, min(i, 1.0) ** power)
    return times, np.minimum(level, 1.0)


def intent(path, haptic_emphasis="max"):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # Authoring tools' trailing commas, as the tool accepts them.
    doc = json.loads(re.sub(r",(\s*[\]}])", r"\1", text))
    if path.endswith(".ahap") or "Pattern" in doc:
        return ahap_intent(doc)
    if path.endswith(".haptic") or "signals" in doc:
        return haptic_intent(doc, haptic_emphasis)
    return project_intent(doc)


# --- what the hand gets -----------------------------------------------------

def envelope(signal):
    """Magnitude of the analytic signal (the Hilbert envelope)."""
    n = len(signal)
    spectrum = np.fft.fft(signal)
    h = np.zeros(n)
    h[0] = 1
    if n % 2 == 0:
        h[n // 2] = 1
        h[1:n // 2] = 2
    else:
        h[1:(n + 1) // 2] = 2
    return np.abs(np.fft.ifft(spectrum * h))


def frame_means(sim, times):
    """The device acceleration's envelope, averaged over each frame."""
    env = envelope(np.asarray(sim.device_acceleration_g, dtype=float))
    frame = np.floor(np.asarray(sim.time_s, dtype=float) / FRAME_S).astype(int)
    keep = frame < len(times)
    sums = np.bincount(frame[keep], weights=env[keep], minlength=len(times))
    counts = np.bincount(frame[keep], minlength=len(times))
    return np.divide(sums, counts, out=np.zeros_like(times), where=counts > 0)


def window_mean(sim, start_s, length_s):
    env = envelope(np.asarray(sim.device_acceleration_g, dtype=float))
    t = np.asarray(sim.time_s, dtype=float)
    return env[(t >= start_s) & (t < start_s + length_s)].mean(), env.max()


def within(clip, curves):
    """Curves cut to the clip's length: a clip cut to the longest length keeps
    curves past it, which a clip built anew refuses."""
    cut = [c[c[:, 0] <= clip.total_time] for c in curves]
    return [c for c in cut if len(c) >= 2]


def mixing_losses(qvx, clip, sim, options):
    """Per transient lying on a continuous event: how far the felt level in
    its first 10 ms falls below that of the same clip without its
    transients, in points of the latter's peak. A click should only add."""
    ev = clip.events
    continuous = (ev[:, 1] > 0) & (ev[:, 1] < 2)
    on = [i for i in range(len(ev)) if not continuous[i] and any(
        ev[j, 0] <= ev[i, 0] < ev[j, 0] + ev[j, 2] for j in np.flatnonzero(continuous))]
    if not on:
        return []
    bare = qvx.Clip(ev[continuous], within(clip, clip.intensity_curves),
                    within(clip, clip.sharpness_curves), clip.total_time, clip.fs)
    without = qvx.simulate(qvx.render(bare, **options, **DEVICE))
    losses = []
    for i in on:
        t0 = ev[i, 0] / 1000.0
        a, _ = window_mean(sim, t0, CLICK_S)
        b, peak = window_mean(without, t0, CLICK_S)
        losses.append(100.0 * (b - a) / peak)
    return losses


def at_one_sharpness(qvx, clip):
    """The same clip with every event at sharpness 50 and no sharpness curve."""
    ev = clip.events.copy()
    ev[:, 4] = 50
    return qvx.Clip(ev, within(clip, clip.intensity_curves), [], clip.total_time, clip.fs)


def mechanism(r, flat_r, lost):
    """What most likely holds a clip's figure down."""
    if lost and max(lost) > LOSS_POINTS:
        return "click on a buzz"
    if not math.isnan(flat_r) and flat_r - r > SHARPNESS_GAIN:
        return "sharpness sets strength"
    return "rise and fall"


def measure(qvx, path, haptic_emphasis, keep_order):
    """(correlation, mixing losses, mechanism) of one clip."""
    options = {"keep_order": True} if keep_order else {}
    times, wanted = intent(path, haptic_emphasis)
    if times[-1] > MAX_CLIP_S:
        # The longest clip the library renders; the rest is cut, as by --duration.
        options["duration"] = int(MAX_CLIP_S * 1000)
        keep = times < MAX_CLIP_S
        times, wanted = times[keep], wanted[keep]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the importers' warnings are the tool's business
        clip = qvx.Clip.load(path, **options)
    render_options = {k: v for k, v in options.items() if k == "keep_order"}
    sim = qvx.simulate(qvx.render(clip, **render_options, **DEVICE))
    r = correlation(wanted, frame_means(sim, times))
    lost = mixing_losses(qvx, clip, sim, options)
    flat = qvx.simulate(qvx.render(at_one_sharpness(qvx, clip), **render_options, **DEVICE))
    return r, lost, mechanism(r, correlation(wanted, frame_means(flat, times)), lost)


def correlation(a, b):
    if np.std(a) == 0 or np.std(b) == 0:
        return float("nan")
    return float(np.corrcoef(a, b)[0, 1])


def clips(paths):
    for p in paths:
        if os.path.isdir(p):
            for root, _, files in sorted(os.walk(p)):
                for name in sorted(files):
                    device_file = name.startswith("default_") or name.endswith("_motor.json")
                    if name.endswith(CLIP_SUFFIXES) and not device_file:
                        yield os.path.join(root, name)
        else:
            yield p


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("paths", nargs="*", default=[os.path.join(here, "tests/cli/samples"),
                                                 os.path.join(here, "examples")])
    ap.add_argument("--build", default=os.path.join(here, "build/release"),
                    help="build directory holding the Python package (python/)")
    ap.add_argument("--keep-order", action="store_true", help="render in the stored order")
    ap.add_argument("--profile", help="device profile file (default: the built-in actuator's)")
    ap.add_argument("--motor", help="motor record file (default: the built-in actuator's)")
    ap.add_argument("--haptic-emphasis", choices=("max", "sum"), default="max",
                    help="how a .haptic emphasis combines with the envelope in the intent")
    a = ap.parse_args()
    sys.path.insert(0, os.path.join(a.build, "python"))
    import quorvantelix as qvx
    DEVICE.update({k: v for k, v in (("profile", a.profile), ("motor", a.motor)) if v})

    figures = []
    losses = []
    by_mechanism = {}
    for path in clips(a.paths):
        try:
            r, lost, why = measure(qvx, path, a.haptic_emphasis, a.keep_order)
        except (ValueError, KeyError) as e:
            print(f"{path}: skipped: {e}", file=sys.stderr)
            continue
        figures.append(r)
        losses += lost
        name = os.path.relpath(path, here)
        if not math.isnan(r):
            by_mechanism.setdefault(why, []).append((r, name))
        worst = f"{max(lost):6.1f}" if lost else "     -"
        print(f"{r:7.3f} {worst}  {name}")
    measured = [r for r in figures if not math.isnan(r)]
    if not measured:
        print("no clip measured", file=sys.stderr)
        return 2
    print(f"clips: {len(measured)}, median correlation {statistics.median(measured):.3f}, "
          f"below {THRESHOLD}: {sum(r < THRESHOLD for r in measured)}")
    print(f"transients on a continuous event: {len(losses)}, losing more than 20 points of felt "
          f"level: {sum(x > LOSS_POINTS for x in losses)}, "
          f"median loss {statistics.median(losses) if losses else 0:.1f}")
    for why, found in sorted(by_mechanism.items()):
        found.sort()
        below = sum(r < THRESHOLD for r, _ in found)
        print(f"worst by mechanism, {why} ({len(found)} clips, {below} below {THRESHOLD}):")
        for r, name in found[:WORST_LISTED]:
            print(f"  {r:7.3f}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
