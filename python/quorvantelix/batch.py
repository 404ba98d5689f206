"""Many clips on many devices: every (clip, device) pair checked as one task,
on a Dask cluster when given its scheduler's address, else on local
processes (the library renders one clip at a time per process)."""

import concurrent.futures
import os

from ._core import check, expand_clip_paths

# A scheduler that does not answer within this is reported as such.
SCHEDULER_TIMEOUT_S = 5


def check_task(task):
    """One pair: the check's dict, or the reason it could not be made."""
    clip, device, profile, motor, device_mass_g, displacement_limit_mm, spread = task
    try:
        return check(clip, profile, motor, device=device, device_mass_g=device_mass_g,
                     displacement_limit_mm=displacement_limit_mm, spread=spread)
    except (ValueError, OSError) as error:
        return {"clip": clip, "device": device, "error": str(error)}


def check_many(clips, devices, scheduler=None, device_mass_g=180, displacement_limit_mm=None,
               max_workers=None, spread=False):
    """Checks every clip on every device; returns one dict per pair, clip by
    clip, each on every device in the order given.

    ``clips``: clip files or directories of them. ``devices``: a mapping of
    device names to ``(profile, motor)`` file paths (None for the built-in
    one). ``scheduler``: the address of a Dask scheduler (or a
    ``distributed.Client``) to run the pairs on its workers, which need this
    package and the files; None runs them on local processes. A pair that
    cannot be checked gives ``{"clip", "device", "error"}``. ``spread`` checks
    each pair on 27 units too, as the tool's --spread. The figures are
    those of ``check`` and of ``quorvantelix check --json``.
    """
    tasks = [(clip, name, None if profile is None else os.fspath(profile),
              None if motor is None else os.fspath(motor), device_mass_g, displacement_limit_mm, spread)
             for clip in expand_clip_paths(list(clips)) for name, (profile, motor) in devices.items()]
    if not tasks:
        return []
    if scheduler is not None:
        import distributed

        if isinstance(scheduler, distributed.Client):
            return scheduler.gather(scheduler.map(check_task, tasks, pure=False))
        with distributed.Client(scheduler, timeout=SCHEDULER_TIMEOUT_S) as client:
            return client.gather(client.map(check_task, tasks, pure=False))
    workers = max_workers or min(len(tasks), os.cpu_count() or 1)
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        return list(pool.map(check_task, tasks, chunksize=max(1, len(tasks) // (4 * workers))))
