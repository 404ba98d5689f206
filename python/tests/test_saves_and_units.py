"""What the package writes and the units it speaks: saves never replace the
file a clip, render, profile or motor was made from; a motor keeps its
displacement limit through its files and into simulate; the version and the
interpreter the package is built for are stated."""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import warnings

import pytest

import quorvantelix as qvx
from conftest import EXAMPLES, SOURCE_DIR

SWELL = EXAMPLES / "swell.json"


def _copies(tmp_path):
    """The example clip, profile and motor in a directory of their own, the
    motor also as a binary record named .wav (a name a WAV save could take)
    and a link named .wav to the clip."""
    clip = pathlib.Path(shutil.copy(SWELL, tmp_path / "clip.json"))
    profile = pathlib.Path(shutil.copy(EXAMPLES / "default_profile.json", tmp_path / "profile.json"))
    motor = pathlib.Path(shutil.copy(EXAMPLES / "default_motor.json", tmp_path / "motor.json"))
    binary_motor = tmp_path / "motor.wav"
    binary_motor.write_bytes(qvx.Motor.load(motor).to_bytes())
    (tmp_path / "clip.wav").symlink_to(clip)
    return clip, profile, motor, binary_motor


# Each case: what is saved onto which of its own inputs.
SAVES_ONTO_INPUTS = {
    "Clip.save onto its file": lambda c, p, m, b: (c, lambda: qvx.Clip.load(c).save(c)),
    "Profile.save onto its file": lambda c, p, m, b: (p, lambda: qvx.Profile.load(p).save(p)),
    "Profile copy saved onto the file": lambda c, p, m, b: (p, lambda: qvx.Profile.load(p).copy().save(p)),
    "Motor.save onto its file": lambda c, p, m, b: (m, lambda: qvx.Motor.load(m).save(m)),
    "Render.save_csv onto the clip": lambda c, p, m, b: (c, lambda: qvx.render(c).save_csv(c)),
    "Render.save_csv onto the profile": lambda c, p, m, b: (p, lambda: qvx.render(c, p).save_csv(p)),
    "Render.save_wav onto the motor": lambda c, p, m, b: (b, lambda: qvx.render(c, motor=b).save_wav(b)),
    "Render.save_wav onto a link to the clip": lambda c, p, m, b: (c, lambda: qvx.render(c).save_wav(c.with_suffix(".wav"))),
    "Render.motor saved onto its file": lambda c, p, m, b: (m, lambda: qvx.render(c, motor=m).motor.save(m)),
}


@pytest.mark.parametrize("case", SAVES_ONTO_INPUTS, ids=list(SAVES_ONTO_INPUTS))
def test_a_save_never_replaces_its_own_input(case, tmp_path):
    inputs = _copies(tmp_path)
    target, save = SAVES_ONTO_INPUTS[case](*inputs)
    before = target.read_bytes()
    with pytest.raises(ValueError, match="cannot write: it is the input .*; an output never replaces an input"):
        save()
    assert target.read_bytes() == before
    assert not list(tmp_path.glob("*.part-*"))


def test_motor_keeps_its_displacement_limit(tmp_path):
    source = tmp_path / "made.json"
    motor = qvx.Motor.load(EXAMPLES / "default_motor.json")
    assert motor.displacementLimitMm == 0.8  # the built-in motor's datasheet limit
    assert qvx.Motor.default().displacementLimitMm == 0.8
    motor.displacementLimitMm = 0.4
    motor.save(source)
    assert '"displacementLimitMm": 0.4' in source.read_text()
    loaded = qvx.Motor.load(source)
    assert loaded.displacementLimitMm == 0.4 and loaded == motor
    assert qvx.Motor.from_json(loaded.to_json()).displacementLimitMm == 0.4
    assert qvx.Motor(mass=1, displacementLimitMm=0.3).displacementLimitMm == 0.3
    with pytest.warns(UserWarning, match="no word for displacementLimitMm"):
        loaded.save(tmp_path / "made.bin")
    assert qvx.Motor.load(tmp_path / "made.bin").displacementLimitMm is None


def test_simulate_measures_against_the_motors_limit_unless_given_one(tmp_path):
    source = tmp_path / "made.json"
    motor = qvx.Motor.load(EXAMPLES / "default_motor.json")
    motor.displacementLimitMm = 0.4
    motor.save(source)
    for r in (qvx.render(SWELL, motor=source), qvx.render(SWELL, motor=motor)):
        summary = qvx.simulate(r, settle=False).summary
        assert summary["displacementLimitMm"] == 0.4
        assert summary["displacementShareOfLimit"] == summary["peakDisplacementMm"] / 0.4
        assert qvx.simulate(r, settle=False, displacement_limit_mm=0.5).summary["displacementLimitMm"] == 0.5
    drive = qvx.render(SWELL, motor=motor)
    assert qvx.simulate(drive.samples, drive.rate, motor, settle=False).summary["displacementLimitMm"] == 0.4


def test_device_mass_is_in_grams():
    r = qvx.render(EXAMPLES / "clicks.json")
    # A typical phone unless named, as check judges; the datasheet's jig on request.
    phone = qvx.simulate(r, settle=False)
    assert phone.device_mass_g == 180
    assert phone.model.startswith("simulated on a 180 g device")
    jig = qvx.simulate(r, settle=False, device_mass_g=100)
    assert jig.device_mass_g == 100 and jig.model.startswith("simulated on a 100 g device")
    assert qvx.check(EXAMPLES / "clicks.json")["deviceMassGrams"] == phone.device_mass_g
    light = qvx.simulate(r, settle=False, device_mass_g=50).summary["peakDeviceAccelerationGs"]
    heavy = qvx.simulate(r, settle=False, device_mass_g=200).summary["peakDeviceAccelerationGs"]
    assert light > heavy  # the same motor moves a lighter device more


def test_version_is_the_projects():
    declared = re.search(r"project\(quorvantelix VERSION ([0-9.]+)", (SOURCE_DIR / "CMakeLists.txt").read_text())
    assert qvx.__version__ == declared.group(1)


def test_another_interpreter_is_told_which_one_the_package_is_for(tmp_path):
    package = pathlib.Path(qvx.__file__).parent
    copy = tmp_path / "quorvantelix"
    shutil.copytree(package, copy, ignore=shutil.ignore_patterns("__pycache__"))
    built = (copy / "_build.py").read_text()
    (copy / "_build.py").write_text(re.sub(r"PYTHON_VERSION = \(.*\)", "PYTHON_VERSION = (3, 1)", built))
    done = subprocess.run([sys.executable, "-c", "import quorvantelix"], capture_output=True, text=True,
                          env={**os.environ, "PYTHONPATH": str(tmp_path)})
    assert done.returncode != 0
    assert re.search(r"ImportError: quorvantelix [0-9.]+ is built for Python 3\.1 \(.*\), but this is Python "
                     r"3\.[0-9]+ .*Run it with .*, or build it for this interpreter: cmake --preset release "
                     r"-DPython3_EXECUTABLE=", done.stderr), done.stderr


def test_import_loads_the_compiled_part_at_first_use():
    script = ("import sys, quorvantelix as q; assert '_core' not in dir(sys.modules['quorvantelix']) "
              "and 'numpy' not in sys.modules; q.Clip; assert 'numpy' in sys.modules; print(q.__version__)")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == qvx.__version__
