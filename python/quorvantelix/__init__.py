"""Render, simulate and compare haptic clips from numpy.

The drive signal of a phone's linear resonant actuator for one haptic clip,
computed by the same library and the same code as the ``quorvantelix``
command-line tool, so the samples are identical to the C entry point's::

    import quorvantelix as qvx
    r = qvx.render("examples/swell.json")       # built-in default actuator
    sim = qvx.simulate(r)                        # the actuator run forwards
    print(r.samples.max(), sim.summary["peakDeviceAccelerationGs"])

``render`` takes a clip file (project JSON, AHAP, ``.haptic``, Android XML) or a
``Clip``; ``render_raw`` hands numpy arrays straight to the entry point.
``clip_from_audio`` makes a clip from a sound (a numpy array or a file).
``Clip``, ``Profile`` and ``Motor`` load and save every format the tool
reads and writes, with its validation and its messages. ``check`` says
whether a clip will be felt, and felt as meant, on a device;
``check_many`` checks many clips on many devices, on a Dask cluster or on
local processes. ``load_android``
and ``android_composition`` read Android vibration files and compositions
for a device; ``android_info`` gives its vibrator service's answers.

Errors: ``ValueError`` for bad input (the tool's message), ``OSError`` for
a file that cannot be read or written, ``RefusedError`` (a ``ValueError``)
when the library refuses a call.

Threads: the library keeps its working state in process-wide objects, so
the module serialises every render and simulation with one lock. It
releases the GIL while it works, so threads are safe and other Python code
runs meanwhile, but renders do not run in parallel; use processes (e.g.
``concurrent.futures.ProcessPoolExecutor``) for that.
"""

import re as _re
import sys as _sys

from ._build import PYTHON as _BUILT_FOR, PYTHON_VERSION as _BUILT_FOR_VERSION, VERSION as __version__

# The compiled part is built for one interpreter (Debian's /usr/bin/python3
# unless the build named another); any other fails to load it with a message
# that does not say why, so say it here.
if _sys.version_info[:2] != _BUILT_FOR_VERSION:
    raise ImportError(
        "quorvantelix {v} is built for Python {b[0]}.{b[1]} ({exe}), but this is Python "
        "{r[0]}.{r[1]} ({here}). Run it with {exe}, or build it for this interpreter: "
        "cmake --preset release -DPython3_EXECUTABLE={here}".format(
            v=__version__, b=_BUILT_FOR_VERSION, exe=_BUILT_FOR, r=_sys.version_info, here=_sys.executable
        )
    )

# The compiled part (and numpy, which it needs) is loaded at the first use of
# a name below, not at import: a program that imports the package for one
# call, or only for its version, starts without them.
_COMPILED = (
    "Clip",
    "Motor",
    "Profile",
    "RefusedError",
    "Render",
    "Simulation",
    "android_composition",
    "android_info",
    "load_android",
    "check",
    "clip_from_audio",
    "expand_clip_paths",
    "is_clip_path",
    "render",
    "render_raw",
    "simulate",
)


def _load_compiled():
    try:
        from . import _core
    except ImportError as _error:
        raise ImportError(
            "quorvantelix {v} cannot load its compiled part ({e}). It is built for {exe}, with "
            "numpy from that interpreter's packages (Debian: python3-numpy); this is {here}.".format(
                v=__version__, e=_error, exe=_BUILT_FOR, here=_sys.executable
            )
        ) from _error
    from .batch import check_many

    compiled = {name: getattr(_core, name) for name in _COMPILED}
    for name, value in compiled.items():
        if callable(value) and not isinstance(value, type):
            compiled[name] = _arguments_named(value)
    globals().update(compiled, check_many=check_many)


def _split_parameters(text):
    """'a: int, b: Optional[Tuple[float, float]] = None' -> its parameters."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        depth += c in "[(" and 1 or c in "])" and -1 or 0
        if c == "," and depth == 0:
            parts.append(text[start:i].strip())
            start = i + 1
    if text[start:].strip():
        parts.append(text[start:].strip())
    return [p for p in parts if p not in ("*", "/")]


def _wrong_argument(message, args, kwargs):
    """The argument an 'incompatible function arguments' TypeError is about,
    said in one line, or None when no one argument is to blame."""
    import numbers

    for signature in _re.findall(r"^\s*\d+\. \((.*)\) ->", message, _re.M):
        names, types = [], {}
        for parameter in _split_parameters(signature):
            name, _, rest = parameter.partition(":")
            names.append(name.strip())
            types[name.strip()] = rest.split("=")[0].strip()
        if any(k not in types for k in kwargs) or len(args) > len(names):
            continue
        given = dict(zip(names, args), **kwargs)
        for name, value in given.items():
            kind = types[name]
            whole = kind in ("int", "Optional[int]")
            if whole and not (isinstance(value, numbers.Integral) or (value is None and kind != "int")):
                if isinstance(value, numbers.Real) and float(value).is_integer():
                    return f"{name}: {value!r} is not an integer; give {int(value)}"
                return f"{name}: expected an integer, got {type(value).__name__} {value!r}"
    unknown = [k for k in kwargs if not any(f"{k}:" in s for s in _re.findall(r"\((.*)\) ->", message))]
    return f"unexpected argument {unknown[0]!r}" if unknown else None


def _arguments_named(function):
    """pybind11 answers an argument of the wrong type with every signature of
    the function; this names the argument instead."""
    import functools

    @functools.wraps(function)
    def call(*args, **kwargs):
        try:
            return function(*args, **kwargs)
        except TypeError as error:
            said = str(error)
            if "incompatible function arguments" not in said:
                raise
            short = _wrong_argument(said, args, kwargs)
            if short is None:
                raise
            raise TypeError(f"{function.__name__}(): {short}") from None

    call.__module__, call.__qualname__ = __name__, function.__name__
    return call


def __getattr__(name):
    if name in _COMPILED or name == "check_many":
        _load_compiled()
        return globals()[name]
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def __dir__():
    return sorted(set(globals()) | set(__all__))


# Every public name: the version, and the names loaded on first use.
__all__ = ["__version__", *_COMPILED, "check_many"]
