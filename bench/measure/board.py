# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""demo.gpe as packaged on the emulated board of ports/console/system, counted by the same
plugin as the ARM programs (arm.py) in qemu-system-arm: every instruction the core executes,
the kernel's included. The whole system's frame and the instructions from power-on to the
first frame."""
import os
import shutil
import subprocess
import sys
import tempfile

from .arm import ARM_FRAMES, ARM_WARMUP, insn_plugin
from .common import DATA_FILES, ROOT
from .tables import fmt, row, rule

BOARD = os.path.join(ROOT, "tests", "system", "lib", "console_board.py")
BOARD_HZ = 250e6   # the board's clock under -icount shift=2 (console_board.py)


def board_count(build_dir, data, quick):
    """Per frame (from one top of the frame loop to the next) and from power-on, or None
    when the console's program or the board is not built."""
    demo = os.path.join(build_dir, "cross", "console", "demo", "demo-handheld")
    system = os.path.join(build_dir, "cross", "console-system")
    if not (os.path.exists(demo) and os.path.exists(os.path.join(system, "zImage"))
            and shutil.which("qemu-system-arm")):
        return None
    warmup, frames = (200, 100) if quick else (ARM_WARMUP, ARM_FRAMES)
    with tempfile.TemporaryDirectory() as folder:
        package = os.path.join(folder, "package")
        os.mkdir(package)
        program = os.path.join(package, "demo.gpe")
        subprocess.run(["arm-linux-gnueabi-strip", "-g", "-o", program, demo], check=True)  # as scripts/package.sh
        for name in DATA_FILES:
            shutil.copy(os.path.join(data, name), package)
        initramfs = os.path.join(folder, "initramfs")
        subprocess.run(["bash", os.path.join(ROOT, "ports", "console", "system", "build.sh"), build_dir, package,
                        initramfs], check=True, stdout=subprocess.DEVNULL)
        work = os.path.join(folder, "run")
        os.mkdir(work)
        result = subprocess.run([sys.executable, BOARD, "run", system, initramfs, work, "--program", program,
                                 "--count", str(warmup + frames), insn_plugin(build_dir), "--quit", "8"],
                                capture_output=True, text=True, timeout=1800)
        if result.returncode:
            sys.exit("counting demo.gpe on the emulated board failed:\n%s" % result.stdout[-3000:])
        with open(os.path.join(work, "counts.txt")) as f:
            lines = [line.split() for line in f]
    # Columns, in a frame: program (its own code, the libraries linked in), program.called (the
    # kernel's, init's relay's); the kernel's decompressor runs at the program's addresses too.
    rows = [dict(zip(lines[0][1:], map(int, line[1:]))) for line in lines[1:]]
    steady = rows[warmup + 1:warmup + frames + 1]  # rows[0]: power-on to the first top of the loop
    totals = [sum(r.values()) for r in steady]
    return {"warmup": warmup, "frames": frames, "startup": sum(rows[0].values()),
            "first": sum(rows[0].values()) + sum(rows[1].values()), "steady": sum(totals) / len(totals),
            "steady_program": sum(r["program"] for r in steady) / len(steady), "worst": max(totals)}


def board_section(build_dir, data, quick, user):
    print("### demo.gpe on the emulated board (qemu-system-arm, the kernel included)\n")
    board = board_count(build_dir, data, quick)
    if board is None:
        print("Not built (or no qemu-system-arm): `ports/console/system/build.sh %s` builds the board.\n" % build_dir)
        return
    print("demo.gpe as packaged, with the real data files, on qemu's versatilepb board (an ARM926 core) with "
          "the kernel and init of `ports/console/system/` (`tests/system/lib/console_board.py`), "
          "counted by the same plugin in system mode: every instruction the core executes, the kernel's "
          "(interrupts, system calls, the frame buffer's and the AACI's drivers) and init's included. The "
          "board's clock follows its instructions (`-icount shift=2`: %d MHz at an instruction a cycle), so "
          "each music update mixes what the sound device played during the frame at that rate. Frame n runs "
          "from the nth top of the frame loop (the entry of `runFrame`) to the next; the steady state is the "
          "mean of frames %d..%d.\n" % (BOARD_HZ / 1e6, board["warmup"] + 1, board["warmup"] + board["frames"]))
    row("ARM instructions", ["whole system", "user mode (qemu-arm, above)"])
    rule(2)
    row("per frame, music update included", [fmt(board["steady"]), fmt(user["steady"]["total"]) if user else ""])
    row("of which the program's own code (its libraries linked in)", [fmt(board["steady_program"]), ""])
    row("of which the kernel's and init's relay's", [fmt(board["steady"] - board["steady_program"]), ""])
    row("worst frame of the %d" % board["frames"], [fmt(board["worst"]), fmt(user["worst"]) if user else ""])
    row("power-on to the first top of the frame loop (start-up done)", [fmt(board["startup"]), ""])
    row("power-on to the first frame on the screen (user mode: process start to the first flip)",
        [fmt(board["first"]), fmt(user["first"]["total"]) if user else ""])
    row("the same at %d MHz, one instruction a cycle (model)" % (BOARD_HZ / 1e6),
        ["%.1f ms" % (board["first"] / BOARD_HZ * 1e3), ""])
    row("frames a second at %d MHz (model)" % (BOARD_HZ / 1e6), ["%.1f" % (BOARD_HZ / board["steady"]), ""])
    print()
    print("console frame on the board, ARM instructions with the kernel's: %d (frames %d..%d); power-on to the "
          "first frame on the screen: %d\n" % (round(board["steady"]), board["warmup"] + 1,
                                              board["warmup"] + board["frames"], board["first"]))

