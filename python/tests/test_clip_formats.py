"""Every clip format the tool reads, from Python as from the tool: Clip.save
writes the format the name's suffix says, in any case, and Clip.load reads it
back as that format; a file is told by its content under another name; folders
give check_many every clip file the tool's check takes."""

import shutil

import pytest

import quorvantelix as qvx
from conftest import CLI_DATA, EXAMPLES, run_cli

CLICKS = EXAMPLES / "clicks.json"

# suffix: what Clip.format says of the file read back, a file of the format
FORMATS = {
    ".ahap": ("AHAP", EXAMPLES / "long_rumble.ahap"),
    ".haptic": (".haptic", EXAMPLES / "knock.haptic"),
    ".json": ("project clip", CLICKS),
    ".xml": ("Android haptic file v2", CLI_DATA / "composition.xml"),
}


@pytest.mark.parametrize("suffix", FORMATS)
@pytest.mark.parametrize("case", [str.lower, str.upper], ids=["lower", "upper"])
def test_save_writes_the_format_its_name_says(suffix, case, tmp_path):
    path = tmp_path / ("clip" + case(suffix))
    qvx.Clip.load(CLICKS).save(path)
    read = qvx.Clip.load(path)
    assert read.format == FORMATS[suffix][0]
    # The same file the tool writes for that name.
    status, _, stderr = run_cli("convert", CLICKS, "-o", tmp_path / ("tool" + suffix))
    assert status == 0, stderr
    assert path.read_bytes() == (tmp_path / ("tool" + suffix)).read_bytes()


@pytest.mark.filterwarnings("ignore:.*no equivalent in this library")
@pytest.mark.parametrize("suffix", FORMATS)
def test_load_tells_a_format_by_its_content(suffix, tmp_path):
    fixture = FORMATS[suffix][1]
    renamed = shutil.copy(fixture, tmp_path / "clip.txt")
    assert not qvx.is_clip_path(renamed)
    assert qvx.Clip.load(renamed).events.tolist() == qvx.Clip.load(fixture).events.tolist()


@pytest.mark.parametrize("name", ["clip.wav", "clip.txt", "clip"])
def test_save_refuses_other_names_naming_the_valid_ones(name, tmp_path):
    with pytest.raises(ValueError, match=r"unknown clip format to write; valid: \.ahap, \.haptic, \.json, \.xml"):
        qvx.Clip.load(CLICKS).save(tmp_path / name)
    assert not list(tmp_path.iterdir())


def test_folders_give_every_clip_suffix_in_any_case(tmp_path):
    shutil.copy(CLI_DATA / "check/clean.json", tmp_path / "A.JSON")
    shutil.copy(CLI_DATA / "composition.xml", tmp_path / "b.xml")
    shutil.copy(CLI_DATA / "check/clean.json", tmp_path / "notes.txt")
    expected = [str(tmp_path / "A.JSON"), str(tmp_path / "b.xml")]
    assert qvx.expand_clip_paths([tmp_path]) == expected
    got = qvx.check_many([tmp_path], {"builtin": (None, None)}, max_workers=1)
    assert [r["clip"] for r in got] == expected and all("error" not in r for r in got)
