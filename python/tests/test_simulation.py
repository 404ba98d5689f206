"""simulate() is the actuator simulator run on a render's own drive, motor
and event starts."""

import numpy as np
import pytest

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
    assert sim.summary["peak_device_acceleration_g"] > 0
    starts = [e["start_ms"] for e in sim.events]
    assert starts == sorted(starts) and starts[1] == pytest.approx(120)  # ms, as the tool's JSON
    for e in sim.events:  # the felt figures, as `render --simulate --json` gives them
        f = e["figures"]
        assert f["sensation_level_db"] > 0 and f["primary_to_residual_db"] > 0
        assert f["figure_of_merit_db_per_ms"] == pytest.approx(f["primary_to_residual_db"] / f["peak_duration_ms"])
    assert repr(sim) == (f"<quorvantelix.Simulation {n} samples at {r.rate} Hz ({len(r)} of drive), "
                         f"100 g device, {len(sim.events)} events>")


def test_peak_displacement_is_measured_against_the_limit_given():
    from conftest import CLI_DATA

    built_in = qvx.simulate(qvx.render(EXAMPLES / "clicks.json"), settle=False).summary
    assert built_in["displacement_limit_mm"] == 0.8  # the built-in motor's datasheet limit
    # A motor file without a limit: nothing to measure against unless one is given.
    r = qvx.render(EXAMPLES / "clicks.json", motor=CLI_DATA / "motor_80hz.json")
    unmeasured = qvx.simulate(r, settle=False).summary
    assert unmeasured["displacement_limit_mm"] is None and unmeasured["displacement_share_of_limit"] is None
    measured = qvx.simulate(r, settle=False, displacement_limit_mm=0.5).summary
    assert measured["displacement_limit_mm"] == 0.5
    assert measured["displacement_share_of_limit"] == measured["peak_displacement_mm"] / 0.5


def test_any_drive_simulates_as_a_render_does():
    r = qvx.render(EXAMPLES / "swell.json")
    by_render = qvx.simulate(r, device_mass_g=200, settle=False)
    by_array = qvx.simulate(r.samples, r.rate, r.motor, device_mass_g=200, settle=False,
                            event_starts=r.event_starts)
    assert by_render.device_acceleration_g.tobytes() == by_array.device_acceleration_g.tobytes()
    assert by_render.events == by_array.events
    assert len(by_render.voltage_v) == len(r)
    assert by_render.device_mass_g == 200


def test_a_walk_that_ended_measures_only_rendered_events():
    from conftest import CLI_DATA

    r = qvx.render(CLI_DATA / "walk_ends.json")
    assert len(qvx.simulate(r, settle=False).events) == r.events_rendered == 3


def test_every_figure_has_the_name_of_the_tools_json():
    import json
    import re

    from conftest import run_cli

    rc, out, err = run_cli("render", EXAMPLES / "clicks.json", "--simulate", "--json", "-")
    assert rc == 0, err
    tool = json.loads(out)
    sim = qvx.simulate(qvx.render(EXAMPLES / "clicks.json"))

    def snake(key):  # peakDeviceAccelerationGs -> peak_device_acceleration_g
        return re.sub(r"(?<!^)(?=[A-Z])", "_", re.sub(r"Gs$", "G", key)).lower()

    def same(ours, theirs, where, values=True):
        for key, value in theirs.items():
            if isinstance(value, (dict, str)) or key in ("index",):
                continue
            mine = ours.get(snake(key), ours.get("envelope", {}).get(snake(key)))
            assert mine is not None, f"{where}: {key} has no {snake(key)}"
            if not values:
                continue
            if value is None:  # JSON's null for an infinite ratio
                assert mine == float("inf") or mine != mine, f"{where}: {key}"
            else:
                assert mine == pytest.approx(value, rel=1e-9, abs=1e-12), f"{where}: {key}"

    same(sim.summary, tool["summary"], "summary")
    # The tool measures each event on its own contribution (the render
    # session's isolation), this module on the whole clip's trace: the same
    # figures under the same names, not the same values.
    assert len(sim.events) == len(tool["events"])
    for i, (ours, theirs) in enumerate(zip(sim.events, tool["events"])):
        same(ours, theirs, f"event {i}", values=False)
        same(ours["figures"], theirs["figures"], f"event {i} figures", values=False)
