"""check and check_many: the tool's verdict from Python, one clip or many on
many devices, on local processes or a Dask cluster, all alike."""

import json

import pytest

import quorvantelix as q
from conftest import CLI_DATA, run_cli

CHECK_DATA = CLI_DATA / "check"


@pytest.fixture(scope="module")
def made_device(tmp_path_factory):
    """A second device, made with the bring-up: a 150 Hz Z-axis motor and its profile."""
    where = tmp_path_factory.mktemp("device")
    motor, profile = where / "z150.json", where / "z150.bin"
    for args in (["motor", "make", "--resonance", "150", "--q", "12", "--mass", "1.6", "--resistance", "24",
                  "--rated-voltage", "2", "--displacement-limit", "0.45", "--rated-acceleration", "0.6",
                  "-o", motor],
                 ["profile", "make", motor, "-o", profile]):
        rc, _, err = run_cli(*args)
        assert rc == 0, err
    return str(profile), str(motor)


def test_check_is_the_tools_json():
    clip = CHECK_DATA / "weak_click.json"
    rc, out, _ = run_cli("check", "--json", "-", clip)
    assert rc == 0
    tool = json.loads(out)
    got = q.check(str(clip), device="built-in profile with built-in motor")
    assert got == tool
    assert got["worst"] == "weak" and [w["rule"] for w in got["warnings"]] == ["weak"]


def test_check_on_a_spread_is_the_tools_json():
    clip = CHECK_DATA / "weak_click.json"
    rc, out, _ = run_cli("check", "--spread", "--json", "-", clip)
    assert rc == 0
    got = q.check(str(clip), device="built-in profile with built-in motor", spread=True)
    assert got == json.loads(out) and got["spread"]["units"] == 27


def test_check_refusals():
    with pytest.raises(OSError):
        q.check(str(CLI_DATA / "none.json"))
    with pytest.raises(ValueError, match="fixed-wave path"):
        q.check(str(CLI_DATA / "fixed_wave.json"))


def test_check_many_on_dask_and_processes_equals_serial(made_device):
    distributed = pytest.importorskip("distributed")
    devices = {"builtin": (None, None), "z150": made_device}
    clips = sorted(str(p) for p in CHECK_DATA.glob("*.json"))
    serial = [q.check(clip, profile, motor, device=name) for clip in clips
              for name, (profile, motor) in devices.items()]
    assert [r["worst"] for r in serial[::2]] == [None, "fused", "weak"]

    assert q.check_many([str(CHECK_DATA)], devices, max_workers=2) == serial
    with distributed.LocalCluster(n_workers=1, threads_per_worker=2, processes=False,
                                  dashboard_address=None) as cluster:
        assert q.check_many(clips, devices, scheduler=cluster.scheduler_address) == serial


def test_check_many_reports_a_pair_it_cannot_check():
    got = q.check_many([str(CLI_DATA / "fixed_wave.json")], {"builtin": (None, None)})
    assert got[0]["device"] == "builtin" and "fixed-wave path" in got[0]["error"]


def test_conversion_warnings_reach_every_path():
    """An AHAP audio event the clip cannot keep is said by check, as by render."""
    clip = str(CLI_DATA / "looping.ahap")
    rc, out, _ = run_cli("check", "--json", "-", clip)
    assert rc == 0
    tool = json.loads(out)
    assert tool["conversionWarnings"]
    got = q.check(clip, device="built-in profile with built-in motor")
    assert got["conversionWarnings"] == tool["conversionWarnings"]
    devices = {"builtin": (None, None)}
    assert q.check_many([clip], devices, max_workers=1)[0]["conversionWarnings"] == tool["conversionWarnings"]
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=1, threads_per_worker=1, processes=False,
                                  dashboard_address=None) as cluster:
        on_dask = q.check_many([clip], devices, scheduler=cluster.scheduler_address)
    assert on_dask[0]["conversionWarnings"] == tool["conversionWarnings"]


def test_a_wrong_scheduler_address_is_refused():
    distributed = pytest.importorskip("distributed")
    assert q.batch.SCHEDULER_TIMEOUT_S <= 5
    with pytest.raises((OSError, TimeoutError)):
        q.check_many([str(CHECK_DATA / "clean.json")], {"builtin": (None, None)},
                     scheduler="tcp://127.0.0.1:9")
