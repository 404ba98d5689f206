"""simulate() is the actuator simulator run on a render's own drive, motor
and event starts."""

import json

import numpy as np

import quorvantelix as qvx
from conftest import EXAMPLES


def test_simulation_of_a_render():
    r = qvx.render(EXAMPLES / "clicks.json")
    sim = qvx.simulate(r)
    assert sim.rate == r.rate and sim.drive_samples == len(r)
    n = len(sim.voltage_v)
    assert n > len(r)  # the settling tail follows the drive
    for name in ("displacement_mm", "velocity_m_per_s", "acceleration_m_per_s2", "current_a", "device_acceleration_g"):
        trace = getattr(sim, name)
        assert trace.dtype == np.float32 and trace.shape == (n,) and np.isfinite(trace).all()
    assert sim.time_s.shape == (n,)
    assert len(sim.events) == r.events_rendered
    assert sim.summary["peakDeviceAccelerationGs"] > 0
    starts = [e["startMs"] for e in sim.events]
    assert starts == sorted(starts) and starts[1] == 120.0


def test_figures_have_the_tools_names_and_units(tmp_path):
    from conftest import run_cli

    clip = EXAMPLES / "swell.json"
    rc, _, err = run_cli("render", clip, "--simulate", "--json", tmp_path / "sim.json")
    assert rc == 0, err
    tool = json.loads((tmp_path / "sim.json").read_text())
    sim = qvx.simulate(qvx.render(clip))
    assert sim.summary.keys() == tool["summary"].keys()
    assert len(sim.events) == len(tool["events"])
    for ours, theirs in zip(sim.events, tool["events"]):
        assert ours.keys() == theirs.keys()
        assert ours["figures"].keys() == theirs["figures"].keys()
        assert ours["startMs"] == theirs["startMs"]  # in ms, as the tool's
        assert {"sensationLevelDb", "primaryToResidualDb", "figureOfMeritDbPerMs"} <= ours["figures"].keys()
    assert repr(sim).startswith(f"<Simulation: {len(sim.voltage_v)} samples at 24000 Hz")


def test_peak_displacement_is_measured_against_the_limit_given():
    from conftest import CLI_DATA

    built_in = qvx.simulate(qvx.render(EXAMPLES / "clicks.json"), settle=False).summary
    assert built_in["displacementLimitMm"] == 0.8  # the built-in motor's datasheet limit
    # A motor file without a limit: nothing to measure against unless one is given.
    r = qvx.render(EXAMPLES / "clicks.json", motor=CLI_DATA / "motor_80hz.json")
    unmeasured = qvx.simulate(r, settle=False).summary
    assert unmeasured["displacementLimitMm"] is None and unmeasured["displacementShareOfLimit"] is None
    measured = qvx.simulate(r, settle=False, displacement_limit_mm=0.5).summary
    assert measured["displacementLimitMm"] == 0.5
    assert measured["displacementShareOfLimit"] == measured["peakDisplacementMm"] / 0.5


def test_any_drive_simulates_as_a_render_does():
    r = qvx.render(EXAMPLES / "swell.json")
    by_render = qvx.simulate(r, device_mass_g=200, settle=False)
    by_array = qvx.simulate(r.samples, r.rate, r.motor, device_mass_g=200, settle=False,
                            event_starts=r.event_starts)
    assert by_render.device_acceleration_g.tobytes() == by_array.device_acceleration_g.tobytes()
    # A bare drive knows only where events start: each is measured from its start to the next.
    assert len(by_array.events) == len(r.event_starts)
    assert len(by_render.voltage_v) == len(r)
    assert by_render.device_mass_g == 200


def test_a_render_measures_each_event_as_the_tool_does():
    from conftest import run_cli

    # A buzz with two knocks on it: events overlap, so each is measured on
    # its own contribution, numbered as the file lists them (the buzz first).
    clip = EXAMPLES / "knock.haptic"
    events = qvx.simulate(qvx.render(clip)).events
    status, out, err = run_cli("render", clip, "--simulate", "--json", "-")
    assert status == 0, err
    assert events == json.loads(out)["events"]
    assert [(e["index"], e["type"]) for e in events] == [
        (0, "continuous"), (1, "transient"), (2, "transient")]


def test_a_walk_that_ended_measures_only_rendered_events():
    from conftest import CLI_DATA

    r = qvx.render(CLI_DATA / "walk_ends.json")
    assert len(qvx.simulate(r, settle=False).events) == r.events_rendered == 3
