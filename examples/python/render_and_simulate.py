#!/usr/bin/env python3
"""Renders a clip with the built-in default actuator (or given profile and
motor files), runs the actuator simulator on the drive and saves a figure
of the drive, the moving mass's displacement and the device's acceleration.

    examples/python/render_and_simulate.py [CLIP] [-o FIGURE.png] [-p PROFILE] [-m MOTOR]
"""

import argparse
import pathlib

import matplotlib

matplotlib.use("Agg")  # files only: no display or notebook server needed
import matplotlib.pyplot as plt
import numpy as np

import quorvantelix as qvx

HERE = pathlib.Path(__file__).resolve().parent


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("clip", nargs="?", default=HERE.parent / "swell.json")
    parser.add_argument("-o", "--output", default="render_and_simulate.png")
    parser.add_argument("-p", "--profile")
    parser.add_argument("-m", "--motor")
    args = parser.parse_args()

    r = qvx.render(args.clip, profile=args.profile, motor=args.motor)
    sim = qvx.simulate(r)
    print(f"{args.clip}: {len(r)} samples at {r.rate} Hz, {r.events_rendered} events rendered")
    if r.walk_ended:
        print(f"walk ended at event {r.ended_at_event}: {r.end_reason}")
    print(f"peak device acceleration {sim.summary['peakDeviceAccelerationGs']:.3f} g, "
          f"peak displacement {sim.summary['peakDisplacementMm']:.3f} mm")

    drive_time = np.arange(len(r)) / r.rate
    fig, axes = plt.subplots(3, 1, sharex=True, figsize=(10, 7))
    axes[0].plot(drive_time, r.samples, lw=0.6)
    axes[0].set_ylabel("drive (of Umax)")
    axes[1].plot(sim.time_s, sim.displacement_mm, lw=0.6, color="tab:green")
    axes[1].set_ylabel("displacement (mm)")
    axes[2].plot(sim.time_s, sim.device_acceleration_g, lw=0.6, color="tab:red")
    axes[2].set_ylabel("device accel. (g)")
    axes[2].set_xlabel("time (s)")
    for start in r.event_starts[: r.events_rendered]:
        for ax in axes:
            ax.axvline(start / r.rate, color="grey", lw=0.4, ls=":")
    fig.suptitle(f"{pathlib.Path(args.clip).name}: {sim.device_mass_g:.0f} g device")
    fig.tight_layout()
    fig.savefig(args.output, dpi=120)
    print(f"figure: {args.output}")


if __name__ == "__main__":
    main()
