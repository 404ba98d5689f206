"""Render, simulate and compare haptic clips from numpy.

The drive signal of a phone's linear resonant actuator for one haptic clip,
computed by the same library and the same code as the ``quorvantelix``
command-line tool, so the samples are identical to the C entry point's::

    import quorvantelix as qvx
    r = qvx.render("examples/swell.json")       # built-in default actuator
    sim = qvx.simulate(r)                        # the actuator run forwards
    print(r.samples.max(), sim.summary["peak_device_acceleration_g"])

``render`` takes a clip file (project JSON, AHAP, ``.haptic``) or a
``Clip``; ``render_raw`` hands numpy arrays straight to the entry point.
``Clip``, ``Profile`` and ``Motor`` load and save every format the tool
reads and writes, with its validation and its messages. ``check`` says
whether a clip will be felt, and felt as meant, on a device;
``check_many`` checks many clips on many devices, on a Dask cluster or on
local processes.

Errors: ``ValueError`` for bad input (the tool's message), ``OSError`` for
a file that cannot be read or written, ``RefusedError`` (a ``ValueError``)
when the library refuses a call.

Threads: the library keeps its working state in process-wide objects, so
the module serialises every render and simulation with one lock. It
releases the GIL while it works, so threads are safe and other Python code
runs meanwhile, but renders do not run in parallel; use processes (e.g.
``concurrent.futures.ProcessPoolExecutor``) for that.
"""

from ._core import (
    Clip,
    Motor,
    Profile,
    RefusedError,
    Render,
    Simulation,
    check,
    render,
    render_raw,
    simulate,
)
from .batch import check_many

__all__ = [
    "Clip",
    "Motor",
    "Profile",
    "RefusedError",
    "Render",
    "Simulation",
    "check",
    "check_many",
    "render",
    "render_raw",
    "simulate",
]
