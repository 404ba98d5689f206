"""What the library cannot play is said, never dropped in silence: a clip
that renders only zeros warns, as the tool does, and a clip that plays does
not."""

import warnings

import pytest

import quorvantelix as qvx
from conftest import CLI_DATA, EXAMPLES


@pytest.mark.parametrize("clip", ["silent_envelope.haptic", "zero_intensity.json"])
def test_a_clip_of_zeros_warns_that_it_renders_silence(clip):
    with pytest.warns(UserWarning, match="renders silence"):
        r = qvx.render(CLI_DATA / clip)
    assert not r.samples.any()


def test_a_clip_that_plays_renders_without_warning():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert qvx.render(EXAMPLES / "swell.json").samples.any()


def test_loading_names_keys_without_an_equivalent():
    with pytest.warns(UserWarning, match=r"Pattern\[1\]\.Event\.EventWaveformPath"):
        qvx.Clip.load(CLI_DATA / "looping.ahap")
