"""Events are ordered for mixing as the tool orders them, and keep_order
keeps the file's order, as --keep-order does."""

import pytest

import quorvantelix as qvx
from conftest import CLI_DATA, EXAMPLES, read_float_wav, run_cli


@pytest.mark.parametrize("clip", [CLI_DATA / "out_of_order.json", EXAMPLES / "knock.haptic"],
                         ids=["out-of-order", "knock"])
@pytest.mark.parametrize("keep_order", [False, True], ids=["mixed", "kept"])
def test_order_matches_the_tool_bit_for_bit(clip, keep_order, tmp_path):
    wav = tmp_path / "tool.wav"
    options = ["--keep-order"] if keep_order else []
    status, _, stderr = run_cli("render", clip, "-o", wav, *options)
    assert status == 0, stderr
    samples, _ = read_float_wav(wav)
    assert qvx.render(clip, keep_order=keep_order).samples.tobytes() == samples.tobytes()


def test_keep_order_keeps_the_files_order():
    path = CLI_DATA / "out_of_order.json"
    assert [e[0] for e in qvx.Clip.load(path, keep_order=True).events] == [300, 0, 100, 100]
    mixed = qvx.Clip.load(path)
    assert [e[0] for e in mixed.events] == [100, 100, 300, 0]
    assert [e[0] for e in mixed.finished(keep_order=True).events] == [100, 100, 300, 0]
