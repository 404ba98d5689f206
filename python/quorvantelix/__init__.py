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

try:
    from ._core import (
        Clip,
        Motor,
        Profile,
        RefusedError,
        Render,
        Simulation,
        android_composition,
        android_info,
        load_android,
        check,
        clip_from_audio,
        expand_clip_paths,
        is_clip_path,
        render,
        render_raw,
        simulate,
    )
except ImportError as _error:
    raise ImportError(
        "quorvantelix {v} cannot load its compiled part ({e}). It is built for {exe}, with "
        "numpy from that interpreter's packages (Debian: python3-numpy); this is {here}.".format(
            v=__version__, e=_error, exe=_BUILT_FOR, here=_sys.executable
        )
    ) from _error

from .batch import check_many

__all__ = [
    "__version__",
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
    "check_many",
    "clip_from_audio",
    "expand_clip_paths",
    "is_clip_path",
    "render",
    "render_raw",
    "simulate",
]
