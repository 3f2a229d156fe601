#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Measures the programs the same way every time and prints the figures as Markdown tables.

    python3 bench/benchmark.py BUILD_DIR [--quick] [--instructions-only | --arm-only | --web-only]

Each kind of figure is measured by its module in measure/:
- callgrind.py: instructions per frame by step (callgrind, SDL's dummy drivers, libmikmod's
  no-sound driver), the primary figures: they do not depend on what else the machine is doing;
- wall.py: the wall clock, with the CPU time beside it, since other load on the machine
  stretches the wall clock but hardly the CPU time;
- startup.py: start-up, memory and the paced build's CPU share, of the real programs on the
  test probe;
- arm.py: the console's program (BUILD_DIR/cross/console) and the ARMv5TE build
  (BUILD_DIR/cross/armv5te) counted instruction by instruction under qemu-arm;
- board.py: demo.gpe as packaged on the emulated ARM board of ports/console/system, the
  kernel's instructions included;
- web.py: the web page (demo-web) in headless Chromium beside demo-desktop.

Where BUILD_DIR/cross/native-static holds demo-handheld built statically in the console's
configuration (ports/native-static/build.sh), it is measured beside the handheld program on
Debian's shared libraries. What is not built is skipped with the command that builds it
(the web page is built here). --instructions-only leaves out the wall clock, start-up and
memory, and the web page; --arm-only does the ARM programs and the board only; --web-only
the web page only.
"""
import argparse
import datetime
import os
import platform
import subprocess

from measure import arm, board, callgrind, startup, wall, web
from measure.common import ROOT, driver_of

OSS_DEVICES = ["/dev/dsp", "/dev/dsp0", "/dev/sound/dsp"]   # where libmikmod's OSS driver looks


def machine_facts(static_dir):
    cpu = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    distro = "?"
    if os.path.exists("/etc/os-release"):
        with open("/etc/os-release") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    distro = line.split("=", 1)[1].strip().strip('"')

    def version(command):
        try:
            return subprocess.run(command, capture_output=True, text=True).stdout.strip().split("\n")[0]
        except OSError:
            return "?"

    commit = version(["git", "-C", ROOT, "describe", "--always", "--dirty"])
    return [
        ("date", datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")),
        ("commit", commit),
        ("machine", "%s, %d cores, %s, kernel %s" % (cpu, os.cpu_count(), distro, platform.release())),
        ("SDL", version(["pkg-config", "--modversion", "sdl"])),
        ("libmikmod", version(["pkg-config", "--modversion", "libmikmod"])),
        ("valgrind", version(["valgrind", "--version"])),
        ("qemu-arm", version(["qemu-arm", "--version"])),
        ("qemu-system-arm and the board's kernel", "%s; linux-source-6.1 %s" % (
            version(["qemu-system-arm", "--version"]),
            version(["dpkg-query", "-W", "-f=${Version}", "linux-source-6.1"]) or "not installed")),
        ("static build's SDL and libmikmod", " and ".join(
            version(["sed", "-n", "s/^Version: *//p", os.path.join(static_dir, "..", "prefix", "lib", "pkgconfig", pc)])
            or "not built" for pc in ["sdl.pc", "libmikmod.pc"])),
    ]


def x86_sections(args, build_dir, data, static_dir):
    static_launch = (os.path.join(static_dir, "demo-handheld-probed"), {})
    static_driver = driver_of(static_dir, "handheld")
    static_built = os.path.exists(static_launch[0]) and os.path.exists(static_driver)
    static_sources = os.path.join(os.path.realpath(os.path.join(static_dir, "..", "work")), "")  # the libraries' sources

    profiles = {build: callgrind.profile(driver_of(build_dir, build), data, args.quick)
                for build in ["handheld", "desktop"]}
    p = profiles["handheld"]
    print("### Instructions per steady-state frame (callgrind, frames %d..%d)\n" % (p["warmup"] + 1, p["warmup"] + p["frames"]))
    callgrind.print_frame_tables([("handheld", p), ("desktop", profiles["desktop"])],
                                 "### Event storm (callgrind, instructions per frame)")
    static_profile = callgrind.profile(static_driver, data, args.quick, static_sources) if static_built else None

    if not args.instructions_only:
        t = wall.timing(driver_of(build_dir, "handheld"), data, args.quick)
        print("### Wall clock, demo-handheld core unpaced (in-process driver, no-sound driver)\n")
        wall.print_wall_table(t)

        handheld = startup.launch_figures(startup.preloaded(build_dir, "handheld"), driver_of(build_dir, "handheld"),
                                          data, args.quick, 100 if args.quick else wall.TIMED_FRAMES, False)
        handheld["timing"] = t
        desktop = startup.launch_figures(startup.preloaded(build_dir, "desktop"), driver_of(build_dir, "desktop"),
                                         data, args.quick, 50 if args.quick else startup.PACED_FRAMES, False)
        print("### Start-up, memory and the paced build\n")
        print("The real programs with the probe preloaded (dummy video and audio, libmikmod's no-sound "
              "driver), and the in-process driver.\n")
        startup.print_startup_table([("demo-handheld", handheld), ("demo-desktop", desktop)], paced=desktop["memory"])

    print("### demo-handheld, static, console configuration (x86-64)\n")
    if not static_built:
        print("Not built: `ports/native-static/build.sh %s` builds it.\n" % args.build_dir)
        return
    print("The same program linked statically against SDL 1.2 and libmikmod built from Debian's sources "
          "with the console's configure options (ports/library.sh; Release), beside it on "
          "Debian's shared libraries (this build folder's own type). The static program has the probe "
          "linked in, not preloaded; with no OSS device libmikmod falls back to its no-sound driver%s.\n"
          % ("" if not any(os.path.exists(d) for d in OSS_DEVICES) else
             " (**this machine has an OSS device: the static program's music plays on it**)"))
    columns = [("shared libraries", profiles["handheld"]), ("static", static_profile)]
    print("Instructions per steady-state frame (callgrind, frames %d..%d):\n" % (p["warmup"] + 1, p["warmup"] + p["frames"]))
    callgrind.print_frame_tables(columns, "Event storm (callgrind, instructions per frame):")
    if args.instructions_only:
        return
    static = startup.launch_figures(static_launch, static_driver, data, args.quick,
                                    100 if args.quick else wall.TIMED_FRAMES, True)
    print("Start-up and memory, as above:\n")
    startup.print_startup_table([("shared libraries", handheld), ("static", static)])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--quick", action="store_true", help="fewer frames, for trying the script out")
    only = parser.add_mutually_exclusive_group()
    only.add_argument("--instructions-only", action="store_true",
                      help="the callgrind tables and the ARM counts: no wall clock, start-up, memory or web page")
    only.add_argument("--arm-only", action="store_true", help="only the ARM programs under qemu-arm and on the board")
    only.add_argument("--web-only", action="store_true", help="only the web page beside demo-desktop")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    data = os.path.join(ROOT, "data")
    static_dir = os.path.join(build_dir, "cross", "native-static", "demo")

    print("## Benchmark\n")
    for key, value in machine_facts(static_dir):
        print("- %s: %s" % (key, value))
    print()
    if not (args.arm_only or args.web_only):
        x86_sections(args, build_dir, data, static_dir)
    if not args.web_only:
        board.board_section(build_dir, data, args.quick, arm.arm_section(build_dir, data, args.quick))
    if not (args.arm_only or args.instructions_only):
        web.web_section(build_dir, data, args.quick)


if __name__ == "__main__":
    main()
