"""The Python examples run as scripts and write what they say."""

import os
import subprocess
import sys

from conftest import CLI_DATA, EXAMPLES, SAMPLES, read_float_wav

import quorvantelix as qvx

SCRIPTS = EXAMPLES / "python"


def run(script, *args, cwd):
    # The package this test imported, wherever the scripts run from.
    package_dir = os.path.dirname(os.path.dirname(os.path.abspath(qvx.__file__)))
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([package_dir, os.environ.get("PYTHONPATH", "")]))
    done = subprocess.run([sys.executable, str(SCRIPTS / script), *map(str, args)], cwd=cwd,
                          capture_output=True, text=True, timeout=120, env=env)
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_render_and_simulate_saves_a_figure(tmp_path):
    out = run("render_and_simulate.py", EXAMPLES / "clicks.json", "-o", tmp_path / "fig.png", cwd=tmp_path)
    assert (tmp_path / "fig.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert "8 events rendered" in out


def test_render_folder_renders_every_clip_in_processes(tmp_path):
    folder = tmp_path / "clips"
    folder.mkdir()
    for clip in (EXAMPLES / "swell.json", SAMPLES / "haptic/Button1.haptic", CLI_DATA / "malformed.json"):
        (folder / clip.name).write_bytes(clip.read_bytes())
    out = run("render_folder.py", folder, "-o", tmp_path / "wav", "-j", "2", cwd=tmp_path)
    assert "malformed.json: skipped:" in out
    samples, rate = read_float_wav(tmp_path / "wav/swell.wav")
    assert samples.tobytes() == qvx.render(EXAMPLES / "swell.json").samples.tobytes() and rate == 24000
    assert (tmp_path / "wav/Button1.wav").exists()
