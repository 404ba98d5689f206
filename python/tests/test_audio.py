"""clip_from_audio: the same clip as the tool's `clip from-audio` for the same
sound, from numpy arrays of any float dtype and layout, with the tool's
refusals as ValueError."""

import threading
import wave

import numpy as np
import pytest

import quorvantelix as qvx

from conftest import cli_error, run_cli

RATE = 48000
CLICKS_MS = (120, 300, 515, 800)


def click_train(rate=RATE, seconds=1.2, at_ms=CLICKS_MS, amplitude=0.8):
    """Clicks of 4 ms (a 3 kHz tone under a fast decay) at known times."""
    s = np.zeros(int(seconds * rate))
    n = int(0.004 * rate)
    t = np.arange(n) / rate
    click = amplitude * np.sin(2 * np.pi * 3000 * t) * np.exp(-t / 0.0008)
    for ms in at_ms:
        start = round(ms * rate / 1000)
        s[start:start + n] += click
    return s


def swell(rate=RATE, seconds=2.0):
    t = np.arange(int(seconds * rate)) / rate
    envelope = np.where((t > 0.3) & (t < 1.7), 0.5 - 0.5 * np.cos(2 * np.pi * (t - 0.3) / 1.4), 0.0)
    return 0.6 * envelope * np.sin(2 * np.pi * 250 * t)


def write_wav16(path, samples, rate):
    pcm = np.round(np.clip(samples, -1, 1) * 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1 if pcm.ndim == 1 else pcm.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())
    return pcm.astype(np.float32) / 32768.0


def transients(clip):
    return clip.events[clip.events[:, 1] == 0]


def test_click_train_gives_one_transient_per_click():
    clip = qvx.clip_from_audio(click_train().astype(np.float32), RATE)
    starts = transients(clip)[:, 0]
    assert len(starts) == len(CLICKS_MS)
    assert np.all(np.abs(starts - np.array(CLICKS_MS)) <= 5)
    assert clip.format == "sound" and clip.total_time == 1200
    r = qvx.render(clip)
    assert r.events_rendered == len(clip.events) and not r.walk_ended


def test_file_and_array_give_the_tools_clip(tmp_path):
    sound = click_train() + swell(seconds=1.2)
    path = tmp_path / "sound.wav"
    as_read = write_wav16(path, np.stack([sound, 0.5 * sound], axis=1), RATE)
    status, _, err = run_cli("clip", "from-audio", path, "-o", tmp_path / "tool.json", "--min-gap", "80")
    assert status == 0, err
    tool = (tmp_path / "tool.json").read_text()
    from_file = qvx.clip_from_audio(path, min_gap=80)
    assert from_file.to_json() == tool
    # The same samples as the file holds, stereo, mixed as the tool mixes them.
    from_array = qvx.clip_from_audio(as_read.astype(np.float64), RATE, min_gap=80, name=str(path))
    assert from_array.to_json() == tool


def test_options_act_as_the_tools():
    sound = click_train() + swell(seconds=1.2)
    both = qvx.clip_from_audio(sound, RATE)
    only_t = qvx.clip_from_audio(sound, RATE, layers="transients")
    only_c = qvx.clip_from_audio(sound, RATE, layers="continuous")
    assert set(both.events[:, 1]) == {0, 1}
    assert set(only_t.events[:, 1]) == {0} and set(only_c.events[:, 1]) == {1}
    spaced = qvx.clip_from_audio(sound, RATE, layers="transients", min_gap=250)
    assert list(transients(spaced)[:, 0] // 10) == [12, 51, 80]
    banded = qvx.clip_from_audio(sound, RATE, band=(1000, 0), layers="transients")
    assert len(transients(banded)) == len(CLICKS_MS)
    with pytest.warns(UserWarning, match="only its first 600 ms make the clip"):
        cut = qvx.clip_from_audio(sound, RATE, duration=600)
    assert cut.total_time == 600


def test_channels_mix_without_cancelling_and_dc_changes_nothing():
    sound = click_train() + swell(seconds=1.2)
    mono = qvx.clip_from_audio(sound, RATE).to_json()
    # Opposite phases would cancel in a mean; their principal component keeps them.
    assert qvx.clip_from_audio(np.stack([sound, -sound], axis=1), RATE).to_json() == mono
    assert qvx.clip_from_audio(np.stack([sound, sound], axis=1), RATE).to_json() == mono
    offset = qvx.clip_from_audio(sound + 0.3, RATE)
    assert np.array_equal(offset.events, qvx.clip_from_audio(sound, RATE).events)


@pytest.mark.parametrize(
    "args, kwargs, error, message",
    [
        ((np.zeros(RATE), RATE), {}, ValueError, "sound: nothing to make a clip from: the sound is silent"),
        ((1e-4 * np.sin(np.arange(RATE) * 0.1), RATE), {}, ValueError, "under the noise floor of -60 dBFS"),
        ((swell(), RATE), {"layers": "transients"}, ValueError, "no onset found"),
        ((click_train(),), {}, ValueError, "rate: the samples' rate in Hz is required"),
        (((click_train() * 32767).astype(np.int16), RATE), {}, ValueError, "samples: expected a numpy array of float32 or float64"),
        ((np.zeros((10, 2, 2)), RATE), {}, ValueError, "samples: expected shape \\(n,\\) or \\(n, channels\\)"),
        ((np.stack([click_train(), click_train()]), RATE), {}, ValueError, "reads as 57600 channels of 2 frame.*pass samples.T"),
        ((click_train(), RATE), {"layers": "all"}, ValueError, "layers: \"all\" is not a layer choice"),
        ((click_train(), RATE), {"sensitivity": 150}, ValueError, "--sensitivity: 150 is out of range"),
        (("no/such.wav",), {}, FileNotFoundError, "no/such.wav: cannot open"),
    ],
)
def test_refusals(args, kwargs, error, message):
    with pytest.raises(error, match=message):
        qvx.clip_from_audio(*args, **kwargs)


def test_corrupt_file_refused_as_the_tool_refuses_it(tmp_path):
    bad = tmp_path / "bad.wav"
    bad.write_bytes(b"RIFF\x24\x08\x00\x00WAVEfmt broken")
    with pytest.raises(ValueError) as raised:
        qvx.clip_from_audio(bad)
    assert str(raised.value) == cli_error("clip", "from-audio", bad, "-o", tmp_path / "x.json")
    assert not (tmp_path / "x.json").exists()


def test_threads_analyse_at_once_as_one_after_another():
    sounds = [click_train(amplitude=a) + swell(seconds=1.2) * a for a in (0.3, 0.5, 0.7, 0.9)]
    expected = [qvx.clip_from_audio(s, RATE).to_json() for s in sounds]
    got = [None] * len(sounds)

    def work(i):
        for _ in range(3):
            got[i] = qvx.clip_from_audio(sounds[i], RATE).to_json()

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(sounds))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert got == expected
