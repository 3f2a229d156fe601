# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Start-up and memory of the real programs: launched on the test probe (preloaded, or
linked into a static program), which quits them after a number of flips and reports the
first flip's times and the memory; under GNU time for the peak; and the instructions from
the process's start to the end of the first frame, counted by callgrind in the in-process
driver."""
import os
import subprocess
import tempfile
import time

from .callgrind import read_callgrind, run_driver
from .common import data_folder, dummy_env
from .tables import fmt, row, rule
from .wall import timing

PACED_FRAMES = 500   # the desktop build at its 50 frames a second: 10 s
STARTS = 15          # launches of each program for the start-up time


def startup_instructions(driver, data):
    """Instructions from the process's start (dynamic linking included) to the end of the
    first frame."""
    with tempfile.TemporaryDirectory() as out:
        run_driver(driver, data, ["startup"], out, "start-up profile")
        return read_callgrind(os.path.join(out, "cg.1"))[1]


def preloaded(build_dir, build):
    """A build folder's real program with the probe preloaded: the program and its
    environment. The probe gives libmikmod its no-sound driver."""
    return os.path.join(build_dir, "demo-" + build), {
        "LD_PRELOAD": os.path.join(build_dir, "tests", "demo_probe.so"),
        "DEMO_PROBE_MIKMOD_DRIVER": "nosound",
    }


def run_program(launch, data, frames, report_every):
    """The real program on the probe, under GNU time: quits after `frames` flips. Returns
    the probe's report lines, the launch time and the process's resource use."""
    program, probe_env = launch
    with data_folder(data) as folder:
        report = os.path.join(folder, "report.txt")
        usage = os.path.join(folder, "usage.txt")
        env = dummy_env(dict(probe_env, **{
            "DEMO_PROBE_QUIT_AFTER": str(frames),
            "DEMO_PROBE_REPORT": report,
            "DEMO_PROBE_REPORT_EVERY": str(report_every),
        }))
        launched = time.monotonic_ns()
        # GNU time's own start is in the launch figure: a fork and an exec, well under 1 ms.
        subprocess.run(["/usr/bin/time", "-o", usage, "-f", "%M %e %U %S", program], cwd=folder, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(usage) as f:
            max_rss_kb, wall, user, system = f.read().split()[-4:]
        lines = []
        with open(report) as f:
            for line in f:
                lines.append({k: int(v) for k, v in (item.split("=") for item in line.split())})
    return {"launched": launched, "max_rss_kb": int(max_rss_kb), "wall": float(wall),
            "cpu": float(user) + float(system), "report": lines}


def launch_figures(launch, driver, data, quick, memory_frames, timed):
    """Start-up and memory of one real program: `launch` as run_program takes it, its
    in-process driver for the start-up instructions and, if `timed`, the wall clock."""
    memory = run_program(launch, data, memory_frames, memory_frames)
    figures = {
        "memory": memory,
        "instructions": startup_instructions(driver, data),
        # Start-up is short and the machine may be busy: the launches are repeated and the
        # fastest is given beside the median.
        "launches": [run_program(launch, data, 1, 1) for _ in range(3 if quick else STARTS)],
    }
    if timed:
        figures["timing"] = timing(driver, data, quick)
    return figures


def print_startup_table(columns, paced=None):
    """Start-up and memory rows; columns: (heading, launch_figures) pairs. `paced`, the
    run of the desktop build, adds its CPU share in the last column."""
    row("", [heading for heading, _ in columns])
    rule(len(columns))

    def first(figures, key):
        runs = figures["launches"]
        values = sorted((r["report"][0]["monotonic_ns"] - r["launched"]) / 1e6 if key == "wall"
                        else r["report"][0]["cpu_ns"] / 1e6 for r in runs)
        return "%.1f / %.1f" % (values[0], values[len(values) // 2])

    figures = [f for _, f in columns]
    row("launch to first flip, wall ms, fastest / median of %d" % len(figures[0]["launches"]),
        [first(f, "wall") for f in figures])
    row("process start to first flip, CPU ms, fastest / median", [first(f, "cpu") for f in figures])
    row("process start to the end of the first frame, instructions (driver)", [fmt(f["instructions"]) for f in figures])
    row("start-up and first frame in-process, wall ms / CPU ms (driver)",
        ["%.1f / %.1f" % (f["timing"]["startup_to_first_flip_ms"], f["timing"]["startup_to_first_flip_cpu_ms"])
         if "timing" in f else "" for f in figures])
    row("peak resident memory, MB (GNU time; %s frames)" % " and ".join(str(f["memory"]["report"][-1]["flip"]) for f in figures),
        ["%.2f" % (f["memory"]["max_rss_kb"] / 1024) for f in figures])
    if paced:
        row("paced run: wall s, CPU s, CPU share", [""] * (len(columns) - 1) +
            ["%.2f, %.2f, %.1f %%" % (paced["wall"], paced["cpu"], 100 * paced["cpu"] / paced["wall"])])
    print()

