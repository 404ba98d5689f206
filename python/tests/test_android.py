"""Android vibration files, compositions and capability answers."""
import os

import pytest

import quorvantelix as qvx

SOURCE = os.environ.get("QVX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(SOURCE, "tests", "android", "data")


def test_a_vibration_file_renders_as_the_tool_reads_it():
    clip = qvx.load_android(os.path.join(DATA, "every_v2_element.xml"))
    assert clip.format == "Android haptic file v2"
    assert sorted(e[0] for e in clip.events) == [0, 80, 300, 400, 700]
    assert any("played once" in n for n in clip.notes)
    assert qvx.render(clip).events_rendered == 5


def test_a_composition_and_the_info_agree_on_durations():
    info = qvx.android_info()
    assert {"resonantFrequencyHz", "qFactor", "primitiveDurationsMs",
            "frequencyToOutputAccelerationMap"} <= info.keys()
    clip = qvx.android_composition("CLICK 1.0; delay 50; QUICK_RISE 0.5")
    assert clip.events[1][0] == info["primitiveDurationsMs"]["CLICK"] + 50


@pytest.mark.parametrize("text,message", [
    ("<vibration-effect><primitive-effect name='click' scale='2'/></vibration-effect>",
     ":1: primitive-effect.scale"),
    ("<vibration-effect>", ":1: XML"),
])
def test_bad_files_are_value_errors_naming_line_and_field(tmp_path, text, message):
    path = tmp_path / "bad.xml"
    path.write_text(text)
    with pytest.raises(ValueError, match=message):
        qvx.load_android(str(path))


def test_a_bad_composition_names_its_item():
    with pytest.raises(ValueError, match="item 2"):
        qvx.android_composition("CLICK; BOOM")


def test_render_reads_a_vibration_file_for_its_own_device():
    path = os.path.join(DATA, "every_v1_element.xml")
    rendered = qvx.render(path)
    assert rendered.events_rendered == qvx.load_android(path).events.shape[0]


def test_render_plays_a_vibration_file_on_the_device_it_is_given(tmp_path):
    # 20 Hz lies outside every phone motor's map: refused with its line.
    path = tmp_path / "low.xml"
    path.write_text('<vibration-effect><waveform-envelope-effect>\n'
                    '<control-point amplitude="0.5" frequencyHz="20" durationMs="50"/>'
                    '</waveform-envelope-effect></vibration-effect>')
    with pytest.raises(ValueError, match=":2: control-point.frequencyHz"):
        qvx.render(str(path))


def test_check_reads_a_vibration_file_for_its_device():
    report = qvx.check(os.path.join(SOURCE, "tests", "cli", "data", "composition.xml"))
    assert len(report["events"]) == 3
