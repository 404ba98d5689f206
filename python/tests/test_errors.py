"""Every error is a Python exception with the tool's own message: OSError
for files, ValueError for their content and for values out of range,
RefusedError (a ValueError) for a call the library refuses."""

import json

import numpy as np
import pytest

import quorvantelix as qvx
from conftest import CLI_DATA, EXAMPLES, TOO_LONG, cli_error

SWELL = EXAMPLES / "swell.json"


def write(path, text):
    path.write_text(text)
    return path


def motor_json(tmp_path, **changes):
    fields = json.loads((EXAMPLES / "default_motor.json").read_text())
    fields.update(changes)
    return write(tmp_path / "motor.json", json.dumps(fields))


def profile_json(tmp_path, **changes):
    fields = json.loads((EXAMPLES / "default_profile.json").read_text())
    fields.update(changes)
    return write(tmp_path / "profile.json", json.dumps(fields))


# Each case: the tool's arguments and the module's call for the same fault.
CASES = {
    "missing clip": (FileNotFoundError, lambda t: (["render", t / "none.json"], lambda: qvx.render(t / "none.json"))),
    "clip is a directory": (IsADirectoryError, lambda t: (["render", t], lambda: qvx.render(t))),
    "malformed JSON": (ValueError, lambda t: (["render", CLI_DATA / "malformed.json"],
                                              lambda: qvx.render(CLI_DATA / "malformed.json"))),
    "value out of range": (ValueError, lambda t: (["render", CLI_DATA / "bad_intensity.json"],
                                                  lambda: qvx.Clip.load(CLI_DATA / "bad_intensity.json"))),
    "unknown clip format": (ValueError, lambda t: (["render", CLI_DATA / "unknown_format.json"],
                                                   lambda: qvx.render(CLI_DATA / "unknown_format.json"))),
    "clip over 40.1 s": (ValueError, lambda t: (["render", TOO_LONG], lambda: qvx.render(TOO_LONG))),
    "rate out of range": (ValueError, lambda t: (["render", SWELL, "--rate", "100"],
                                                 lambda: qvx.render(SWELL, rate=100))),
    "duration out of range": (ValueError, lambda t: (["render", SWELL, "--duration", "0"],
                                                     lambda: qvx.render(SWELL, duration=0))),
    "profile of the wrong size": (ValueError, lambda t: (["render", SWELL, "-p", CLI_DATA / "short_profile.bin"],
                                                         lambda: qvx.render(SWELL, CLI_DATA / "short_profile.bin"))),
    "missing profile": (FileNotFoundError, lambda t: (["render", SWELL, "-p", t / "none.bin"],
                                                      lambda: qvx.Profile.load(t / "none.bin"))),
    "profile breaks the contract": (ValueError, lambda t: (
        lambda p: (["render", SWELL, "-p", p], lambda: qvx.render(SWELL, profile=p)))(profile_json(t, WaveNum=12))),
    "motor breaks the contract": (ValueError, lambda t: (
        lambda m: (["render", SWELL, "-m", m], lambda: qvx.render(SWELL, motor=m)))(motor_json(t, mass=0, Re=-1))),
    "motor field of the wrong type": (ValueError, lambda t: (
        lambda m: (["render", SWELL, "-m", m], lambda: qvx.render(SWELL, motor=m)))(motor_json(t, F0="fast"))),
    "output not .wav": (ValueError, lambda t: (["render", SWELL, "-o", t / "out.txt"],
                                               lambda: qvx.render(SWELL).save_wav(t / "out.txt"))),
    "clip output of no clip format": (ValueError, lambda t: (["convert", SWELL, "-o", t / "out.wav"],
                                                             lambda: qvx.Clip.load(SWELL).save(t / "out.wav"))),
    "output is a directory": (IsADirectoryError, lambda t: (
        lambda d: (["render", SWELL, "-o", d], lambda: qvx.render(SWELL).save_wav(d)))(_mkdir(t / "out.wav"))),
    "output in a missing directory": (FileNotFoundError, lambda t: (
        ["convert", SWELL, "-o", t / "no/such/dir.json"], lambda: qvx.Clip.load(SWELL).save(t / "no/such/dir.json"))),
    "output on a full disk": (OSError, lambda t: (["render", SWELL, "--csv", "/dev/full"],
                                                  lambda: qvx.render(SWELL).save_csv("/dev/full"))),
}


def _mkdir(path):
    path.mkdir()
    return path


# The tool's options and the module's arguments for the same value: a
# message names the one the user wrote.
ARGUMENT_OF_OPTION = {"--rate": "rate", "--duration": "duration"}


@pytest.mark.parametrize("case", CASES, ids=list(CASES))
def test_error_is_the_tools_message(case, tmp_path):
    exception, make = CASES[case]
    tool_args, call = make(tmp_path)
    expected = cli_error(*tool_args)
    for option, argument in ARGUMENT_OF_OPTION.items():
        if expected.startswith(option + ":"):
            expected = argument + expected[len(option):]
    with pytest.raises(exception) as raised:
        call()
    error = raised.value
    # OSError(errno, text) prints "[Errno N] text"; the text is in strerror.
    message = error.strerror if isinstance(error, OSError) and error.errno else str(error)
    assert message == expected
    if exception is OSError:
        assert error.errno != 0, "a file failure reaches Python without its errno"
    assert not list(tmp_path.glob("**/*.part-*")), "a partial output was left behind"


def test_refused_call_raises_with_the_librarys_reason():
    events = np.zeros((1, 9), dtype=np.int32)
    with pytest.raises(qvx.RefusedError) as raised:
        qvx.render_raw(events, None, None, 0, 24000, qvx.Profile.default(), qvx.Motor.default())
    assert isinstance(raised.value, ValueError)
    assert raised.value.reason == "The totalTime exceeds the valid range"
    assert str(raised.value) == "the library refused the call: The totalTime exceeds the valid range"
    assert raised.value.log[-1] == raised.value.reason


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: qvx.render_raw(np.zeros((1, 9), np.int32), None, None, 100, -5, qvx.Profile(), qvx.Motor.default()),
         "Refused: output rate fs = -5 Hz is not positive"),
        (lambda: qvx.render_raw(np.zeros((1, 9), np.int32), None, None, 100, 24000, qvx.Profile(), qvx.Motor.default()),
         "Refused: device profile frequency bounds must be positive"),
        (lambda: qvx.render_raw(np.zeros((1, 9), np.int32), None, None, 100, 24000, qvx.Profile.default(), qvx.Motor()),
         "Refused: motor record"),
    ],
    ids=["rate", "profile", "motor"],
)
def test_raw_calls_reach_the_librarys_own_refusals(call, message):
    with pytest.raises(qvx.RefusedError) as raised:
        call()
    assert raised.value.reason.startswith(message)


@pytest.mark.parametrize(
    "call, exception, message",
    [
        (lambda: qvx.Motor(speed=3), ValueError, 'Motor: unknown field "speed"'),
        (lambda: qvx.Profile.from_bytes(b"\0" * 10), ValueError, "profile: 10 bytes"),
        (lambda: qvx.Motor.from_json("{", "m.json"), ValueError, "m.json:1:2: malformed JSON"),
        (lambda: qvx.Profile.default().save("/proc/no/such/profile.bin"), OSError, None),
        (lambda: qvx.render(SWELL, profile=_broken_profile()), ValueError, "profile: not a valid device profile"),
        (lambda: qvx.render(SWELL, motor=qvx.Motor()), ValueError, "motor: not a valid motor record"),
        (lambda: _broken_profile().save("/tmp/never-written.bin"), ValueError, "/tmp/never-written.bin: not a valid"),
        (lambda: qvx.simulate(qvx.render(SWELL), device_mass_g=0), ValueError,
         "device_mass_g: 0 g: must be a positive number of grams"),
        (lambda: qvx.simulate(qvx.render(SWELL), device_mass_g=100_000), ValueError,
         "device_mass_g: 100000 g: must be a positive number of grams, at most 10000 (10 kg)"),
        (lambda: qvx.simulate(qvx.render(SWELL), displacement_limit_mm=-1), ValueError,
         "displacement_limit_mm: -1 mm: must be a positive number of millimetres"),
        (lambda: setattr(qvx.Motor.default(), "displacementLimitMm", 0), ValueError,
         "displacementLimitMm: 0 mm: must be a positive number of millimetres"),
        (lambda: qvx.render(42), TypeError, "clip: expected a path or a Clip, got int"),
        (lambda: qvx.render(SWELL, motor=qvx.Profile()), TypeError, "motor: expected a path or a Motor, got Profile"),
        (lambda: qvx.render(SWELL, rate=48000.0), TypeError, "rate: expected an int, got float 48000.0"),
        (lambda: qvx.Clip.load(SWELL, duration=True), TypeError, "duration: expected an int, got bool True"),
        (lambda: qvx.render_raw([], None, None, 100, "24000", qvx.Profile.default(), qvx.Motor.default()), TypeError,
         "fs: expected an int, got str '24000'"),
        (lambda: qvx.android_composition("CLICK 1.0", rate=2**40), ValueError, "rate: 1099511627776 is outside"),
    ],
    ids=["unknown motor field", "short profile bytes", "malformed motor JSON", "unwritable profile",
         "broken profile object", "zero motor object", "saving a broken profile", "device mass 0",
         "device mass 100 kg", "displacement limit -1", "motor displacement limit 0",
         "clip of the wrong kind", "motor of the wrong kind", "float rate", "bool duration", "text fs",
         "rate beyond 32 bits"],
)
def test_module_errors(call, exception, message):
    with pytest.raises(exception) as raised:
        call()
    if message:
        assert str(raised.value).startswith(message)


def _broken_profile():
    p = qvx.Profile.default()
    p.WaveNum = 0
    return p
