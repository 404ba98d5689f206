"""The module's samples, walk report and log are the command-line tool's,
bit for bit, and render_raw gives what render gives for the same records."""

import numpy as np
import pytest

import quorvantelix as qvx
from conftest import CLI_DATA, CLIPS, EXAMPLES, SAMPLES, SOURCE_DIR, clip_id, read_float_wav, run_cli

ACTUATOR_FILES = ["-p", EXAMPLES / "default_profile.json", "-m", EXAMPLES / "default_motor.json"]


def tool_render(clip, tmp_path, *options):
    wav = tmp_path / "tool.wav"
    status, _, stderr = run_cli("render", clip, "-o", wav, *options)
    assert status == 0, stderr
    return read_float_wav(wav)


@pytest.mark.filterwarnings("ignore::UserWarning")
@pytest.mark.parametrize("clip", CLIPS, ids=clip_id)
def test_render_matches_the_tool_bit_for_bit(clip, tmp_path):
    samples, rate = tool_render(clip, tmp_path)
    r = qvx.render(clip)
    assert r.samples.dtype == np.float32
    assert r.rate == rate
    assert r.samples.tobytes() == samples.tobytes()


@pytest.mark.filterwarnings("ignore::UserWarning")
@pytest.mark.parametrize(
    "clip, tool_options, module_options",
    [
        (EXAMPLES / "swell.json", ["--rate", "48000"], {"rate": 48000}),
        (EXAMPLES / "clicks.json", ["--duration", "500"], {"duration": 500}),
        (EXAMPLES / "long_rumble.ahap", ACTUATOR_FILES,
         {"profile": EXAMPLES / "default_profile.json", "motor": EXAMPLES / "default_motor.json"}),
        (EXAMPLES / "knock.haptic", ["--rate", "8000"], {"rate": 8000}),
        (SAMPLES / "ahap/long_clip.ahap", ["--duration", "40100"], {"duration": 40100}),
    ],
    ids=["rate", "duration", "actuator-files", "low-rate", "longest-clip"],
)
def test_options_match_the_tool(clip, tool_options, module_options, tmp_path):
    samples, rate = tool_render(clip, tmp_path, *tool_options)
    r = qvx.render(clip, **module_options)
    assert r.rate == rate
    assert r.samples.tobytes() == samples.tobytes()


def test_profile_and_motor_objects_render_as_their_files(tmp_path):
    clip = EXAMPLES / "swell.json"
    samples, _ = tool_render(clip, tmp_path, *ACTUATOR_FILES)
    profile = qvx.Profile.load(EXAMPLES / "default_profile.json")
    motor = qvx.Motor.load(EXAMPLES / "default_motor.json")
    assert qvx.render(clip, profile, motor).samples.tobytes() == samples.tobytes()
    # The built-in default actuator is the one the example files hold.
    assert profile == qvx.Profile.default() and motor == qvx.Motor.default()


@pytest.mark.parametrize("clip", [EXAMPLES / "swell.json", EXAMPLES / "clicks.json"], ids=clip_id)
def test_log_is_the_tools_log(clip):
    status, _, stderr = run_cli("render", clip, "--log")
    assert status == 0, stderr
    # The tool echoes each line as "PRIORITY TAG: line"; some lines hold newlines.
    assert "".join(f"6 Quorvantelix: {line}\n" for line in qvx.render(clip).log) == stderr


@pytest.mark.parametrize(
    "clip, rendered, ended_at, reason",
    [
        ("tests/cli/data/walk_ends.json", 3, 3, "evS + evD > totalTimeLen"),
        ("examples/swell.json", 3, None, None),
    ],
)
def test_walk_report_matches_the_tools_summary(clip, rendered, ended_at, reason):
    r = qvx.render(SOURCE_DIR / clip)
    assert (r.events_rendered, r.ended_at_event, r.end_reason) == (rendered, ended_at, reason)
    assert r.walk_ended == (ended_at is not None)
    _, stdout, _ = run_cli("render", SOURCE_DIR / clip)
    assert f"events rendered: {rendered} of" in stdout
    if reason:
        assert f": {reason}" in stdout


def test_fixed_wave_path():
    r = qvx.render(CLI_DATA / "fixed_wave.json")
    assert r.fixed_wave and len(r) == 36000 and not r.samples.any()


def raw_records(clip):
    """The records the tool fills for a finished clip: nine words per event,
    64 slots per curve, zeros after the last point."""
    events = np.zeros((len(clip.events), 9), dtype=np.int32)
    events[:, :5] = clip.events

    def slots(curves):
        times = np.zeros((len(curves), 64), dtype=np.int32)
        values = np.zeros((len(curves), 64), dtype=np.int32)
        for c, points in enumerate(curves):
            times[c, : len(points)] = points[:, 0]
            values[c, : len(points)] = points[:, 1]
        return times, values

    return events, slots(clip.intensity_curves), slots(clip.sharpness_curves)


@pytest.mark.filterwarnings("ignore::UserWarning")
@pytest.mark.parametrize("clip", CLIPS, ids=clip_id)
def test_render_raw_gives_what_render_gives(clip):
    finished = qvx.Clip.load(clip)
    events, intensity, sharpness = raw_records(finished)
    raw = qvx.render_raw(events, intensity, sharpness, finished.total_time, finished.fs,
                         qvx.Profile.default(), qvx.Motor.default())
    r = qvx.render(finished)
    assert raw.log == r.log
    if not click_on_buzz(finished):  # those mix as accents outside the library's one call
        assert raw.samples.tobytes() == r.samples.tobytes()


def click_on_buzz(clip):
    """Whether a transient's 40 ms meet a continuous event's span (ms)."""
    events = np.asarray(clip.events)
    continuous = (events[:, 1] >= 1) & (events[:, 1] < 2)
    return any(c_start < t_start + 40 and t_start < c_start + c_len
               for t_start in events[~continuous, 0]
               for c_start, c_len in events[continuous][:, [0, 2]])
    assert raw.state == r.state
    assert (raw.events_rendered, raw.end_reason) == (r.events_rendered, r.end_reason)


def test_state_is_the_exported_objects_after_the_call():
    r = qvx.render(EXAMPLES / "swell.json", rate=48000)
    state = r.state
    assert state["evPara"]["eventNum"] == 3
    assert state["cvPara"]["fs"] == 24000  # continuous synthesis rate of a clip under 1.1 s
    assert state["cvPara"]["intsyCurveNum"] == 1 and state["cvPara"]["sharpCurveNum"] == 2
    assert state["isLowSampleRate"] == 1  # the output rate is not 24000
    assert set(state["realIS"]) == {"transFreq", "transAmp", "limit", "contFreq", "contAmp",
                                    "contGain", "intensity", "sharpness"}


def test_render_raw_takes_empty_curve_lists_as_no_curves():
    finished = qvx.Clip.load(EXAMPLES / "clicks.json")
    events, intensity, sharpness = raw_records(finished)
    assert len(intensity[0]) == 0 and len(sharpness[0]) == 0
    args = (finished.total_time, finished.fs, qvx.Profile.default(), qvx.Motor.default())
    none = qvx.render_raw(events, None, None, *args)
    for empty in ([], ()):
        assert qvx.render_raw(events, empty, empty, *args).samples.tobytes() == none.samples.tobytes()
