# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Wall clock and CPU time of the unpaced frames: the in-process driver times each frame,
the CPU time of the frame's thread beside the wall clock, since other load on the machine
stretches the wall clock but hardly the CPU time."""
import subprocess
import sys

from .common import dummy_env
from .tables import row, rule

TIMED_FRAMES, TIMED_STORM = 2000, 200


def timing(driver, data, quick):
    frames, storm = (300, 30) if quick else (TIMED_FRAMES, TIMED_STORM)
    result = subprocess.run([driver, data, "timing", str(frames), str(storm)],
                            capture_output=True, text=True, env=dummy_env())
    if result.returncode != 0:
        sys.exit("timing failed:\n" + result.stderr[-3000:])
    return {k: float(v) for k, v in (line.split() for line in result.stdout.split("\n") if line.strip())}


def print_wall_table(t):
    """The frames of a `timing` run: steady, with a full event queue, and after it."""
    row("", ["frames", "fps (wall)", "mean ms", "median ms", "worst ms", "fps (CPU time)", "worst ms (CPU time)"])
    rule(7)
    for key, label in [("steady", "steady"), ("storm", "storm frames"), ("after", "after the storm")]:
        row(label, ["%d" % t[key + "_frames"], "%.0f" % t[key + "_fps"], "%.3f" % t[key + "_mean_ms"],
                    "%.3f" % t[key + "_median_ms"], "%.3f" % t[key + "_worst_ms"], "%.0f" % t[key + "_cpu_fps"],
                    "%.3f" % t[key + "_cpu_worst_ms"]])
    print()
