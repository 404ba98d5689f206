"""help() and inspect.signature() see every compiled function's parameters,
as a Python function's."""

import inspect
import pydoc

import pytest

import quorvantelix as qvx
from conftest import EXAMPLES

FUNCTIONS = [qvx.render, qvx.render_raw, qvx.check, qvx.clip_from_audio, qvx.load_android, qvx.android_composition,
             qvx.android_info, qvx.Clip.load, qvx.Clip.finished, qvx.Render.save_wav, qvx.Profile.default]


@pytest.mark.parametrize("function", FUNCTIONS, ids=lambda f: f.__qualname__)
def test_compiled_functions_have_signatures(function):
    signature = inspect.signature(function)
    # The docstring keeps the typed line, and help() heads its page with the signature.
    assert function.__doc__.startswith(function.__name__ + "(")
    assert "handle" not in function.__doc__.splitlines()[0]  # each argument's kind, not pybind11's word
    assert f"{function.__name__}{signature}" in pydoc.render_doc(function, renderer=pydoc.plaintext)


def test_signatures_name_the_parameters_and_defaults():
    assert str(inspect.signature(qvx.render)) == "(clip, profile=None, motor=None, rate=None, duration=None, keep_order=False)"
    assert list(inspect.signature(qvx.render_raw).parameters)[-2:] == ["profile", "motor"]
    # Bound, a method loses its self as a Python method does.
    assert str(inspect.signature(qvx.render(EXAMPLES / "swell.json").save_wav)) == "(path)"
