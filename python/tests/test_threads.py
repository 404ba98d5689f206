"""Threads rendering and simulating at once give exactly what the same calls
give one after another."""

import concurrent.futures
import subprocess
import sys
import threading

import numpy as np
import pytest

import quorvantelix as qvx
from conftest import CLI_DATA, CLIPS, EXAMPLES, SAMPLES


SHORT_CLIPS = [EXAMPLES / "clicks.json", EXAMPLES / "swell.json", SAMPLES / "haptic/Button1.haptic",
               SAMPLES / "haptic/Alert1.haptic", CLI_DATA / "walk_ends.json"]


def outcome(clip):
    r = qvx.render(clip)
    sim = qvx.simulate(r, settle=False)
    # realIS and isAWave keep what the last event of any earlier call left
    # where this call writes nothing, so they depend on the order of calls.
    state = {k: v for k, v in r.state.items() if k not in ("realIS", "isAWave")}
    return r.samples.tobytes(), r.log, state, sim.displacement_mm.tobytes(), sim.summary


@pytest.mark.filterwarnings("ignore::UserWarning")
def test_threads_at_once_match_one_after_another():
    clips = SHORT_CLIPS * 4
    sequential = [outcome(c) for c in clips]
    start = threading.Barrier(4)

    def worker(indices):
        start.wait()
        return [(i, outcome(clips[i])) for i in indices]

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        parts = pool.map(worker, [range(k, len(clips), 4) for k in range(4)])
        concurrent_results = dict(pair for part in parts for pair in part)
    for i, expected in enumerate(sequential):
        assert concurrent_results[i] == expected, clips[i]


def test_raw_and_clip_renders_interleave_safely():
    events = np.array([[0, 1, 80, 100, 40, 0, 0, 0, 0]], dtype=np.int32)
    profile, motor = qvx.Profile.default(), qvx.Motor.default()
    expected = qvx.render_raw(events, None, None, 100, 48000, profile, motor).samples.tobytes()
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        futures = [pool.submit(qvx.render_raw, events, None, None, 100, 48000, profile, motor) for _ in range(12)]
        futures += [pool.submit(qvx.render, CLIPS[0]) for _ in range(6)]
        results = [f.result() for f in futures]
    assert all(r.samples.tobytes() == expected for r in results[:12])


# Run in a fresh interpreter, where nothing has imported numpy and the default
# actuator is not made yet: the first arrays are made on two threads at once,
# and making the default actuator renders through the library, so it must
# wait for the renders running on other threads, and they for it.
FIRST_DEFAULT_WHILE_RENDERING = r"""
import sys, threading, time
import quorvantelix as qvx
clip, profile_path, motor_path = sys.argv[1:4]
profile, motor = qvx.Profile.load(profile_path), qvx.Motor.load(motor_path)
def outcome():
    r = qvx.render(clip, profile, motor)
    return r.samples.tobytes(), r.log
results, start = [], threading.Barrier(3)
def worker():
    start.wait()
    results.extend(outcome() for _ in range(20))
threads = [threading.Thread(target=worker) for _ in range(2)]
for t in threads:
    t.start()
start.wait()
time.sleep(0.1)  # let the renders begin, so the making falls among them
made = qvx.Profile.default()
for t in threads:
    t.join()
expected = outcome()
assert all(r == expected for r in results), "a render met the making of the default actuator"
assert made.to_bytes() == profile.to_bytes(), "the default actuator made beside renders differs"
"""


@pytest.mark.filterwarnings("ignore::UserWarning")
def test_first_calls_on_several_threads_of_a_fresh_interpreter():
    done = subprocess.run([sys.executable, "-c", FIRST_DEFAULT_WHILE_RENDERING, str(EXAMPLES / "swell.json"),
                           str(EXAMPLES / "default_profile.json"), str(EXAMPLES / "default_motor.json")],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
