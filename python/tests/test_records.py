"""Clip, profile and motor objects: the tool's file forms, both ways, and
clips built in code checked as clip files are."""

import numpy as np
import pytest

import quorvantelix as qvx
from conftest import EXAMPLES, SAMPLES, run_cli


@pytest.mark.parametrize(
    "record, source, tool_command",
    [
        (qvx.Profile, EXAMPLES / "default_profile.json", ["profile", "build"]),
        (qvx.Motor, EXAMPLES / "default_motor.json", ["motor", "build"]),
    ],
    ids=["profile", "motor"],
)
def test_binary_form_is_the_tools(record, source, tool_command, tmp_path):
    status, _, stderr = run_cli(*tool_command, source, "-o", tmp_path / "tool.bin")
    assert status == 0, stderr
    loaded = record.load(source)
    loaded.save(tmp_path / "module.bin")
    assert (tmp_path / "module.bin").read_bytes() == (tmp_path / "tool.bin").read_bytes()
    assert loaded.to_bytes() == (tmp_path / "tool.bin").read_bytes()
    # And back: binary and JSON forms are lossless.
    assert record.load(tmp_path / "tool.bin") == loaded
    assert record.from_json(loaded.to_json()) == loaded
    assert record.from_bytes(loaded.to_bytes()) == loaded


@pytest.mark.parametrize("kind", ["profile", "motor"])
def test_json_form_is_the_tools(kind, tmp_path):
    status, _, stderr = run_cli(kind, "show", "--default", "--json", tmp_path / "tool.json")
    assert status == 0, stderr
    record = qvx.Profile.default() if kind == "profile" else qvx.Motor.default()
    record.save(tmp_path / "module.json")
    assert (tmp_path / "module.json").read_text() == (tmp_path / "tool.json").read_text()


def test_clip_json_is_what_convert_writes(tmp_path):
    clip_file = SAMPLES / "haptic/Coin1.haptic"
    status, _, stderr = run_cli("convert", clip_file, "-o", tmp_path / "tool.json")
    assert status == 0, stderr
    qvx.Clip.load(clip_file).save(tmp_path / "module.json")
    assert (tmp_path / "module.json").read_text() == (tmp_path / "tool.json").read_text()
    assert qvx.render(tmp_path / "module.json").samples.tobytes() == qvx.render(clip_file).samples.tobytes()


def test_clip_built_in_code_is_finished_like_a_file():
    clip = qvx.Clip(
        events=np.array([[0, 1, 300, 100, 50], [350, 0, 0, 80, 20]], dtype=np.int32),
        intensity_curves=[np.array([[t, 100 - t // 5] for t in range(0, 300, 3)], dtype=np.int32)],
    )
    assert (clip.total_time, clip.fs) == (0, 0)
    finished = clip.finished()
    assert (finished.total_time, finished.fs) == (350 + 40 + 1, 24000)
    # A curve of 100 points becomes pieces of at most 64 that share two points.
    assert [len(c) for c in finished.intensity_curves] == [64, 38]
    assert any("split into 2 pieces" in n for n in finished.notes)
    assert qvx.render(clip).samples.tobytes() == qvx.render(finished).samples.tobytes()


@pytest.mark.parametrize(
    "kwargs, message",
    [
        ({"events": np.array([[0, 0, 0, 150, 50]], np.int32)},
         "clip: events[0].intensity: 150 is out of range; valid range -100 to 100"),
        ({"events": np.array([[0, 0, 0, 100, 50]], np.int32), "total_time": 50000},
         "clip: totalTime: 50000 is out of range; valid range 1 to 40100"),
        ({"events": np.array([[0, 7, 0, 100, 50]], np.int32), "fs": 100}, "clip: fs: 100 is out of range"),
        ({"events": np.zeros((1, 5), np.int32), "sharpness_curves": [np.array([[0, 0], [0, 5]], np.int32)]},
         "clip: sharpnessCurves[0][1].time: 0 does not rise"),
    ],
    ids=["intensity", "total time", "rate", "curve times"],
)
def test_clip_built_in_code_is_checked_as_a_file(kwargs, message):
    with pytest.raises(ValueError) as raised:
        qvx.Clip(**kwargs)
    assert str(raised.value).startswith(message)


def test_import_warnings_are_python_warnings():
    with pytest.warns(UserWarning, match="absolute clip times"):
        clip = qvx.Clip.load(SAMPLES / "ahap/17_points.ahap")
    assert clip.warnings and clip.format == "AHAP"


def test_profile_fields_and_tables():
    profile = qvx.Profile.default()
    assert profile.check() == [] and profile.WaveNum == 11
    assert profile.awaveFreq.shape == (11,) and np.all(np.diff(profile.awaveFreq) > 0)
    changed = profile.copy()
    changed.contGainTable = np.zeros(11, dtype=np.float32)
    changed.bankMode = True
    assert changed.flags & 1 and not profile.flags & 1
    assert changed != profile
    motor = qvx.Motor(mass=1.2, F0=170)
    assert motor.F0 == 170 and motor.words.shape == (11,) and motor.words[1] == 170
    assert any("mass" in b or "Re" in b or "Umax" in b for b in qvx.Motor().check())
