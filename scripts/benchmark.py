#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Measures both programs the same way every time and prints the figures as tables.

    python3 scripts/benchmark.py BUILD_DIR [--quick] [--instructions-only | --arm-only]

Instruction counts (callgrind, SDL's dummy drivers, libmikmod's no-sound driver) are the
primary figures: they do not depend on what else the machine is doing. Wall-clock figures
are given too, with the CPU time beside them, since other load on the machine stretches
the wall clock but hardly the CPU time.

Where BUILD_DIR/cross/native-static holds demo-handheld built statically in the console's
configuration (ports/native-static/build.sh), it is measured beside the handheld
program on Debian's shared libraries.

The console's program (BUILD_DIR/cross/console, ports/console/build.sh) and the
ARMv5TE build (BUILD_DIR/cross/armv5te) run under qemu-arm with our instruction-counting plugin
(tools/qemu_insn_count.c, compiled here with the host's gcc): instructions to the first flip
and the steady frame split into our code, each mandatory library call, the music update
(mixed at the console's output rate, see arm_count) and the event poll. --arm-only does just
that.

Then demo.gpe as packaged on the emulated ARM board of ports/console/system (built there
by its build.sh) under qemu-system-arm, counted by the same plugin: the whole system's
frame, the kernel's instructions included, and the instructions from power-on to the first
frame. --arm-only does that too.

At the end, ports/web/benchmark.py times the web page (demo-web) in headless Chromium
beside demo-desktop.
"""
import argparse
import datetime
import os
import platform
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

WARMUP, FRAMES, STORM = 500, 300, 100   # profile: frames before, measured, with a full queue
TIMED_FRAMES, TIMED_STORM = 2000, 200   # wall clock
PACED_FRAMES = 500                      # the desktop build at its 50 frames a second: 10 s
STARTS = 15                             # launches of each program for the start-up time
OSS_DEVICES = ["/dev/dsp", "/dev/dsp0", "/dev/sound/dsp"]   # where libmikmod's OSS driver looks

# Labels of the frame's steps, by the function runFrame calls for them.
STEPS = [
    ("updateMusic", "music update"),
    ("SDL_FillRect", "sky fill"),
    ("drawLandscape", "landscape"),
    ("quitRequested", "input"),
    ("SDL_LockSurface", "screen lock"),
    ("drawSnowfall", "snowfall"),
    ("renderNextGlyph", "scroller glyph step"),
    ("shiftAndDrawScroller", "scroller shift and draw"),
    ("SDL_UnlockSurface", "screen unlock"),
    ("SDL_UpperBlit", "logo blit"),
    ("SDL_Flip", "flip"),
]
# The steps with code of ours, split into ours and the library calls they make.
OWN_STEPS = [("drawLandscape", "landscape"), ("drawSnowfall", "snowfall"), ("renderNextGlyph", "scroller glyph step"),
             ("shiftAndDrawScroller", "scroller shift and draw"), ("quitRequested", "input")]


def read_callgrind(path):
    """Per function of the dump: self cost, its object and source file, and inclusive cost
    of each callee with the callee's object file. Handles callgrind's name compression."""
    names = {"fn": {}, "ob": {}, "fl": {}}
    functions = {}
    current = None
    current_ob = current_fl = None
    callee = callee_ob = None
    pending_call = False
    totals = None

    def name(kind, text):
        m = re.match(r"\((\d+)\)(?: (.*))?", text)
        if not m:
            return text
        key, value = m.group(1), m.group(2)
        if value is not None:
            names[kind][key] = value
        return names[kind].get(key, key)

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("fn="):
                current = name("fn", line[3:])
                functions.setdefault(current, {"self": 0, "calls": {}, "ob": current_ob, "fl": current_fl})
                callee_ob = None
            elif line.startswith("fl="):
                current_fl = name("fl", line[3:])
            elif line[:3] in ("fi=", "fe=") or line[:4] in ("cfi=", "cfl="):
                name("fl", line.split("=", 1)[1])   # the file names share one table
            elif line.startswith("ob="):
                current_ob = name("ob", line[3:])
            elif line.startswith("cob="):
                callee_ob = name("ob", line[4:])
            elif line.startswith("cfn="):
                callee = name("fn", line[4:])
            elif line.startswith("calls="):
                pending_call = True
            elif line.startswith("totals:"):
                totals = int(line.split()[1])
            elif line and (line[0].isdigit() or line[0] in "+-*") and current is not None:
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                if pending_call:
                    entry = functions[current]["calls"].setdefault(callee, [0, callee_ob or current_ob])
                    entry[0] += cost
                    pending_call = False
                    callee_ob = None
                else:
                    functions[current]["self"] += cost
    return functions, totals


def is_named(full, short):
    """Whether a callgrind function name (maybe with namespace and parameters) is `short`."""
    return re.search(r"(^|::)" + re.escape(short) + r"(\(|$)", full) is not None


def find(functions, short):
    return next((full for full in functions if is_named(full, short)), None)


def frame_split(path, frames):
    """Instructions per frame of each step of runFrame, and of the whole frame."""
    functions, totals = read_callgrind(path)
    run_frame = find(functions, "runFrame")
    rows = []
    if run_frame is None:
        return rows, totals / frames
    calls = functions[run_frame]["calls"]
    accounted = 0
    for short, label in STEPS:
        full = next((c for c in calls if is_named(c, short)), None)
        if full is None:
            # A step that runFrame does not call was inlined into it: it is in the rest.
            rows.append((label, None))
            continue
        accounted += calls[full][0]
        rows.append((label, calls[full][0] / frames))
    rows.append(("rest of runFrame", (totals - accounted) / frames))
    return rows, totals / frames


def own_part(path, function_short, library_sources=None):
    """How much of a step's inclusive cost is our code: its own instructions and those of
    the functions of our program it calls (not inlined), at any depth. In a static program
    the libraries are in the program's object file too: functions compiled from files under
    `library_sources` are theirs. None where the step was inlined into its caller."""
    functions, _ = read_callgrind(path)
    full = find(functions, function_short)
    if not full:
        return None
    program_ob = functions[full]["ob"]

    def from_library(name):
        return bool(library_sources) and (functions[name]["fl"] or "").startswith(library_sources)

    def split(name, share, seen):
        entry = functions[name]
        ours_cost, library = entry["self"] * share, 0
        for callee, (cost, ob) in entry["calls"].items():
            if ob == program_ob and callee in functions and callee not in seen and not from_library(callee):
                # The callee's totals cover all its callers; this call takes its share.
                inclusive = functions[callee]["self"] + sum(c for c, _ in functions[callee]["calls"].values())
                o, l = split(callee, share * cost / inclusive if inclusive else 0, seen | {callee})
                ours_cost, library = ours_cost + o, library + l
            else:
                library += cost * share
        return ours_cost, library

    return split(full, 1.0, {full})


def library_calls_of(path, function_short):
    """The inclusive cost of the calls a function makes, without its own instructions."""
    functions, _ = read_callgrind(path)
    full = find(functions, function_short)
    return sum(cost for cost, _ in functions[full]["calls"].values()) if full else 0


def driver_of(build_dir, build):
    """The in-process benchmark driver of a build folder (tools/bench_frames.cpp)."""
    return os.path.join(build_dir, "tools", "bench_frames_" + build)


def startup_instructions(driver, data):
    """Instructions from the process's start (dynamic linking included) to the end of the
    first frame."""
    with tempfile.TemporaryDirectory() as out:
        result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(out, "cg"),
                                 driver, data, "startup"], capture_output=True, text=True, env=dummy_env())
        if result.returncode != 0:
            sys.exit("start-up profile of %s failed:\n%s" % (driver, result.stderr[-3000:]))
        return read_callgrind(os.path.join(out, "cg.1"))[1]


def profile(driver, data, quick, library_sources=None):
    warmup, frames, storm = (200, 60, 30) if quick else (WARMUP, FRAMES, STORM)
    with tempfile.TemporaryDirectory() as out:
        result = subprocess.run(
            ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
             "--callgrind-out-file=" + os.path.join(out, "cg"), driver, data, "profile",
             str(warmup), str(frames), str(storm)],
            capture_output=True, text=True, env=dummy_env())
        if result.returncode != 0:
            sys.exit("profile of %s failed:\n%s" % (driver, result.stderr[-3000:]))
        info = dict(line.split() for line in result.stdout.split("\n") if line.strip())
        parts = {}
        for n, part in enumerate(["frames", "mandatory", "storm", "after"], start=1):
            parts[part] = os.path.join(out, "cg.%d" % n)
        steady_rows, steady_total = frame_split(parts["frames"], frames)
        mandatory_total = library_calls_of(parts["mandatory"], "replayMandatoryCalls")
        storm_rows, storm_total = frame_split(parts["storm"], storm)
        after_rows, after_total = frame_split(parts["after"], frames)
        own = {}
        for function, _ in OWN_STEPS:
            split = own_part(parts["frames"], function, library_sources)
            own[function] = (None, None) if split is None else (split[0] / frames, split[1] / frames)
    return {
        "warmup": warmup,
        "frames": frames,
        "storm_frames": storm,
        "storm_events": int(info.get("storm_events", 0)),
        "steady": dict(steady_rows),
        "steady_order": [label for label, _ in steady_rows],
        "steady_total": steady_total,
        "without_music": steady_total - dict(steady_rows).get("music update", 0),
        "mandatory_total": mandatory_total / frames,
        "storm": dict(storm_rows),
        "storm_total": storm_total,
        "after": dict(after_rows),
        "after_total": after_total,
        "own": own,
    }


def dummy_env(extra=None):
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "dummy"
    env["SDL_AUDIODRIVER"] = "dummy"
    if extra:
        env.update(extra)
    return env


def timing(driver, data, quick):
    frames, storm = (300, 30) if quick else (TIMED_FRAMES, TIMED_STORM)
    result = subprocess.run([driver, data, "timing", str(frames), str(storm)],
                            capture_output=True, text=True, env=dummy_env())
    if result.returncode != 0:
        sys.exit("timing failed:\n" + result.stderr[-3000:])
    return {k: float(v) for k, v in (line.split() for line in result.stdout.split("\n") if line.strip())}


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
    with tempfile.TemporaryDirectory() as folder:
        for name in ["gfx.dat", "hm.dat", "music.dat"]:
            os.symlink(os.path.join(data, name), os.path.join(folder, name))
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


def row(label, cells):
    print("| %s | %s |" % (label, " | ".join(cells)))


def print_frame_tables(columns, storm_heading):
    """The steady-state frame by step against the mandatory calls, our own code within the
    steps, and the event storm under `storm_heading`; columns: (heading, profile) pairs."""
    profiles = [p for _, p in columns]
    row("step", [heading for heading, _ in columns])
    print("|---|" + "---:|" * len(columns))
    for label in profiles[0]["steady_order"]:
        row(label, [fmt(p["steady"][label]) for p in profiles])
    row("**whole frame**", ["**%s**" % fmt(p["steady_total"]) for p in profiles])
    row("whole frame without the music update", [fmt(p["without_music"]) for p in profiles])
    row("mandatory calls alone (sky fill, 8216 tile fills, screen lock and unlock, logo blit, flip)",
        [fmt(p["mandatory_total"]) for p in profiles])
    row("frame without the music update / mandatory calls", ["%.3f" % (p["without_music"] / p["mandatory_total"]) for p in profiles])
    row("whole frame / mandatory calls", ["%.3f" % (p["steady_total"] / p["mandatory_total"]) for p in profiles])
    print()
    print("Our own code within the steps (instructions per frame; the rest is library calls):\n")
    row("step", ["%s %s" % (heading, part) for heading, _ in columns for part in ["ours", "library"]])
    print("|---|" + "---:|" * 2 * len(columns))
    for function, label in OWN_STEPS:
        row(label, [fmt(value) for p in profiles for value in p["own"][function]])
    print()

    p = profiles[0]
    print(storm_heading + "\n")
    print("SDL 1.2 holds at most 127 events at once; before each storm frame the queue is filled "
          "until SDL refuses more (%d events over %d frames).\n" % (p["storm_events"], p["storm_frames"]))
    row("", ["%s %s" % (heading, part) for heading, _ in columns for part in ["frame", "input step"]])
    print("|---|" + "---:|" * 2 * len(columns))
    for key, label in [("steady", "before the storm"), ("storm", "storm frames"), ("after", "after the storm")]:
        row(label, [fmt(value) for p in profiles for value in (p[key + "_total"], p[key]["input"])])
    print()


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
    print("|---|" + "---:|" * len(columns))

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--quick", action="store_true", help="fewer frames, for trying the script out")
    parser.add_argument("--instructions-only", action="store_true", help="only the callgrind tables")
    parser.add_argument("--arm-only", action="store_true", help="only the ARM programs' counts under qemu-arm")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    data = os.path.join(ROOT, "data")
    static_dir = os.path.join(build_dir, "cross", "native-static", "demo")

    print("## Benchmark\n")
    for key, value in machine_facts(static_dir):
        print("- %s: %s" % (key, value))
    print()
    if not args.arm_only:
        x86_sections(args, build_dir, data, static_dir)
    board_section(build_dir, data, args.quick, arm_section(build_dir, data, args.quick))
    if not (args.arm_only or args.instructions_only):
        sys.path.insert(0, os.path.join(ROOT, "ports", "web"))
        import benchmark as web_benchmark  # demo-web in headless Chromium beside demo-desktop
        web_benchmark.web_section(build_dir, data, args.quick)


def x86_sections(args, build_dir, data, static_dir):
    static_launch = (os.path.join(static_dir, "demo-handheld-probed"), {})
    static_driver = driver_of(static_dir, "handheld")
    static_built = os.path.exists(static_launch[0]) and os.path.exists(static_driver)
    static_sources = os.path.join(os.path.realpath(os.path.join(static_dir, "..", "work")), "")  # the libraries' sources

    profiles = {build: profile(driver_of(build_dir, build), data, args.quick) for build in ["handheld", "desktop"]}
    p = profiles["handheld"]
    print("### Instructions per steady-state frame (callgrind, frames %d..%d)\n" % (p["warmup"] + 1, p["warmup"] + p["frames"]))
    print_frame_tables([("handheld", p), ("desktop", profiles["desktop"])],
                       "### Event storm (callgrind, instructions per frame)")
    static_profile = profile(static_driver, data, args.quick, static_sources) if static_built else None

    if not args.instructions_only:
        t = timing(driver_of(build_dir, "handheld"), data, args.quick)
        print("### Wall clock, demo-handheld core unpaced (in-process driver, no-sound driver)\n")
        print("| | frames | fps (wall) | mean ms | median ms | worst ms | fps (CPU time) | worst ms (CPU time) |")
        print("|---|---:|---:|---:|---:|---:|---:|---:|")
        for key, label in [("steady", "steady"), ("storm", "storm frames"), ("after", "after the storm")]:
            print("| %s | %d | %.0f | %.3f | %.3f | %.3f | %.0f | %.3f |" % (
                label, t[key + "_frames"], t[key + "_fps"], t[key + "_mean_ms"], t[key + "_median_ms"],
                t[key + "_worst_ms"], t[key + "_cpu_fps"], t[key + "_cpu_worst_ms"]))
        print()

        handheld = launch_figures(preloaded(build_dir, "handheld"), driver_of(build_dir, "handheld"), data, args.quick,
                                  100 if args.quick else TIMED_FRAMES, False)
        handheld["timing"] = t
        desktop = launch_figures(preloaded(build_dir, "desktop"), driver_of(build_dir, "desktop"), data, args.quick,
                                 50 if args.quick else PACED_FRAMES, False)
        print("### Start-up, memory and the paced build\n")
        print("The real programs with the probe preloaded (dummy video and audio, libmikmod's no-sound "
              "driver), and the in-process driver.\n")
        print_startup_table([("demo-handheld", handheld), ("demo-desktop", desktop)], paced=desktop["memory"])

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
    print_frame_tables(columns, "Event storm (callgrind, instructions per frame):")
    if args.instructions_only:
        return
    static = launch_figures(static_launch, static_driver, data, args.quick, 100 if args.quick else TIMED_FRAMES, True)
    print("Start-up and memory, as above:\n")
    print_startup_table([("shared libraries", handheld), ("static", static)])


# The console's programs under qemu-arm, counted by our plugin (tools/qemu_insn_count.c).
ARM_BUILDS = [  # folder in BUILD/cross, heading, qemu's CPU, the script that builds it
    ("console", "console (ARMv4T, dietlibc)", "ti925t", "ports/console/build.sh"),
    ("armv5te", "ARMv5TE (glibc)", "arm926", "ports/armv5te/build.sh"),
]
ARM_WARMUP, ARM_FRAMES = 500, 300     # the frames callgrind counts on x86-64: 501..800
CONSOLE_HZ = 200e6                    # the ARM920T's clock; the model takes an instruction a cycle
OUTPUT_RATE = 44100                   # libmikmod's mixing rate, which the handheld keeps (16-bit stereo)
OSS_FIRST_FILL = 16 * 4096            # samples of libmikmod's OSS buffer: 16 fragments of 16 KB
MANDATORY_CALLS = [("SDL_FillRect", "sky fill and 8216 tile fills"), ("SDL_LockSurface", "screen lock"),
                   ("SDL_UnlockSurface", "screen unlock"), ("SDL_UpperBlit", "logo blit"), ("SDL_Flip", "flip")]
MUSIC_CALLS = ["Player_Active", "MikMod_Update"]   # what updateMusic calls
MIX_STAND_IN = "demo_probe_mix_update"   # the probe's stand-in for the sound driver's update


def insn_plugin(build_dir):
    """Our qemu plugin, compiled with the host's gcc into the build tree when it is older
    than its source."""
    source = os.path.join(ROOT, "tools", "qemu_insn_count.c")
    plugin = os.path.join(build_dir, "cross", "qemu_insn_count.so")
    if not os.path.exists(plugin) or os.path.getmtime(plugin) < os.path.getmtime(source):
        os.makedirs(os.path.dirname(plugin), exist_ok=True)
        subprocess.run(["gcc", "-O2", "-Wall", "-Wextra", "-Werror", "-shared", "-fPIC", "-o", plugin, source],
                       check=True)
    return plugin


def arm_functions(path):
    """Function symbols of an ARM object, archive or program: (object member, name, address,
    size); the address without the Thumb bit."""
    listing = subprocess.run(["arm-linux-gnueabi-nm", "-S", "--defined-only", path],
                             capture_output=True, text=True, check=True).stdout
    member, functions = os.path.basename(path), []
    for line in listing.split("\n"):
        if line.endswith(":"):
            member = line[:-1]
            continue
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTwW":
            functions.append((member, parts[3], int(parts[0], 16) & ~1, int(parts[1], 16)))
    return functions


def arm_map(demo):
    """The plugin's map of a probed ARM program: our functions by source file ("own:FILE"),
    the probe's but for its stand-in of the sound driver, the entries of the calls counted
    apart (each mandatory call, the music update, the poll) and the probe's SDL_Flip, whose
    every entry ends a frame."""
    program = arm_functions(os.path.join(demo, "demo-handheld-probed"))
    by_name = {}
    for _, name, address, size in program:
        by_name.setdefault(name, []).append((address, size))

    def located(name, size=None):
        found = [a for a, s in by_name.get(name, []) if size is None or s == size]
        if len(found) != 1:
            sys.exit("%s: %d functions %s%s in the program" % (demo, len(found), name,
                                                              "" if size is None else " of %d bytes" % size))
        return found[0]

    lines = []
    # The build lists the files that hold our code ("own") and the probe's ("probe").
    with open(os.path.join(demo, "demo-handheld-probed.parts")) as f:
        parts = [line.split(" ", 1) for line in f.read().splitlines()]
    for origin, path in parts:
        for member, name, _, size in arm_functions(path):
            if origin == "own":
                start = located(name, size)
                lines.append("range own:%s %x %x" % (member.replace(".o", ""), start, start + size))
            elif name != MIX_STAND_IN:
                start = located(name, size)
                lines.append("range probe %x %x" % (start, start + size))
    for name, _ in MANDATORY_CALLS:
        lines.append("call %s %x" % (name, located(name)))
    lines += ["call music %x" % located(name) for name in MUSIC_CALLS]
    lines.append("call SDL_PollEvent %x" % located("SDL_PollEvent"))
    lines.append("frame %x" % located("__wrap_SDL_Flip"))
    return "\n".join(lines) + "\n"


def arm_run(build_dir, demo, cpu, data, frames, mix_samples):
    """One run of a probed ARM program under qemu-arm with the plugin, up to `frames` flips,
    the no-sound driver mixing `mix_samples` samples an update: the counts of each frame
    (frame 1 from the process's start), by bucket."""
    plugin = insn_plugin(build_dir)
    with tempfile.TemporaryDirectory() as folder:
        for name in ["gfx.dat", "hm.dat", "music.dat"]:
            os.symlink(os.path.join(data, name), os.path.join(folder, name))
        map_path, out_path = os.path.join(folder, "map.txt"), os.path.join(folder, "counts.txt")
        with open(map_path, "w") as f:
            f.write(arm_map(demo))
        result = subprocess.run(
            ["qemu-arm", "-cpu", cpu, "-plugin", "%s,map=%s,out=%s" % (plugin, map_path, out_path),
             os.path.join(demo, "demo-handheld-probed")],
            cwd=folder, capture_output=True, text=True, timeout=1800,
            env=dummy_env({"DEMO_PROBE_QUIT_AFTER": str(frames), "DEMO_PROBE_MIX_SAMPLES": str(mix_samples)}))
        with open(out_path) as f:
            rows = [line.split() for line in f]
    if "qemu_insn_count" in result.stderr or len(rows) < frames + 1:
        sys.exit("counting %s under qemu-arm failed:\n%s" % (demo, result.stderr[-3000:]))
    buckets = rows[0][1:]
    return [dict(zip(buckets, map(int, row[1:]))) for row in rows[1:frames + 1]]


def frame_parts(counts):
    """A frame's counts (or their mean) as the report splits them."""
    ours = {b: v for b, v in counts.items() if b.startswith("own:") and not b.endswith(".called")}
    called = sum(v for b, v in counts.items() if b.startswith("own:") and b.endswith(".called"))
    mandatory = {name: counts.get(name, 0) for name, _ in MANDATORY_CALLS}
    parts = {
        "ours": ours, "called": called, "mandatory": mandatory, "music": counts.get("music", 0),
        "poll": counts.get("SDL_PollEvent", 0), "probe": counts.get("probe", 0) + counts.get("probe.called", 0),
        "start": counts.get("start", 0),
    }
    parts["mandatory_total"] = sum(mandatory.values())
    parts["without_music"] = sum(ours.values()) + called + parts["mandatory_total"] + parts["poll"] + parts["start"]
    parts["total"] = parts["without_music"] + parts["music"]
    return parts


def arm_count(build_dir, folder, cpu, data, quick):
    """A probed ARM program's counts with the music update at the console's output rate:
    each update mixes what the output plays in a frame at the frame rate the count implies
    (CONSOLE_HZ, an instruction a cycle). Runs from no mixing until the samples a frame
    settle within one. None when the program is not built."""
    demo = os.path.join(build_dir, "cross", folder, "demo")
    if not os.path.exists(os.path.join(demo, "demo-handheld-probed")) or shutil.which("qemu-arm") is None:
        return None
    warmup, frames = (200, 100) if quick else (ARM_WARMUP, ARM_FRAMES)
    samples, tried = 0, []
    while True:
        counts = arm_run(build_dir, demo, cpu, data, warmup + frames, samples)
        steady = counts[warmup:]
        mean = {b: sum(c[b] for c in steady) / frames for b in steady[0]}
        parts = frame_parts(mean)
        tried.append(samples)
        wanted = int(round(OUTPUT_RATE * parts["total"] / CONSOLE_HZ))
        if abs(wanted - samples) <= 1 or len(tried) == 6:
            break
        samples = wanted
    return {"warmup": warmup, "frames": frames, "samples": samples, "tried": tried, "steady": parts,
            "first": frame_parts(counts[0]), "worst": max(frame_parts(c)["total"] for c in steady)}


def arm_section(build_dir, data, quick):
    print("### demo-handheld for the console (ARM, under qemu-arm)\n")
    results = [(heading, arm_count(build_dir, folder, cpu, data, quick), script)
               for folder, heading, cpu, script in ARM_BUILDS]
    missing = ["`%s %s`" % (script, build_dir) for _, r, script in results if r is None]
    results = [(heading, r) for heading, r, _ in results if r is not None]
    if missing:
        print("Not built (or no qemu-arm): %s builds it.\n" % " and ".join(missing))
    if not results:
        return None
    first = results[0][1]
    print("The static probed programs under qemu-arm (the console's `-cpu ti925t`, the ARMv5TE build's "
          "`-cpu arm926`), SDL's dummy video driver, every guest instruction counted by "
          "`tools/qemu_insn_count.c`; steady state is the mean of frames %d..%d (frame n runs from the "
          "probe's n-1th SDL_Flip to its nth). The probe's own instructions are left out. "
          "The music update mixes, each frame, what the console's output plays in one frame "
          "(%d Hz, 16-bit stereo) at the frame rate the count implies at %d MHz and one "
          "instruction a cycle, a model (samples a frame tried: %s).\n"
          % (first["warmup"] + 1, first["warmup"] + first["frames"], OUTPUT_RATE, CONSOLE_HZ / 1e6,
             "; ".join("%s: %s" % (h, ", ".join(map(str, r["tried"]))) for h, r in results)))
    columns = [r for _, r in results]
    compare = len(columns) == 2
    row("ARM instructions per frame", [h for h, _ in results] + (["%s / %s" % ("console", "ARMv5TE")] if compare else []))
    print("|---|" + "---:|" * (len(columns) + compare))

    def line(label, values, ratio=True):
        cells = [fmt(v) for v in values]
        if compare:
            cells.append("%.3f" % (values[0] / values[1]) if ratio and values[1] else "")
        row(label, cells)

    steady = [r["steady"] for r in columns]
    line("music update (Player_Active, MikMod_Update)", [p["music"] for p in steady])
    for name, label in MANDATORY_CALLS:
        line("%s (%s)" % (label, name), [p["mandatory"][name] for p in steady])
    line("event poll (SDL_PollEvent)", [p["poll"] for p in steady])
    for bucket in sorted(set(b for p in steady for b, v in p["ours"].items() if v)):
        line("our code, %s" % bucket[len("own:"):], [p["ours"].get(bucket, 0) for p in steady])
    line("library and compiler helpers our code calls (not counted apart)", [p["called"] for p in steady])
    line("**whole frame**", [p["total"] for p in steady])
    line("whole frame without the music update", [p["without_music"] for p in steady])
    line("mandatory calls alone (fills, lock, unlock, blit, flip)", [p["mandatory_total"] for p in steady])
    row("frame without the music update / mandatory calls",
        ["%.3f" % (p["without_music"] / p["mandatory_total"]) for p in steady] + [""] * compare)
    row("whole frame / mandatory calls", ["%.3f" % (p["total"] / p["mandatory_total"]) for p in steady] + [""] * compare)
    line("worst frame of the %d" % first["frames"], [r["worst"] for r in columns])
    row("samples mixed a frame; music instructions a sample",
        ["%d; %.0f" % (r["samples"], r["steady"]["music"] / r["samples"] if r["samples"] else 0) for r in columns]
        + [""] * compare)
    row("frames a second at %d MHz, one instruction a cycle (model)" % (CONSOLE_HZ / 1e6),
        ["%.1f" % (CONSOLE_HZ / p["total"]) for p in steady] + [""] * compare)
    line("process start to the first flip", [r["first"]["total"] for r in columns])
    row("the same at %d MHz (model)" % (CONSOLE_HZ / 1e6),
        ["%.1f ms" % (r["first"]["total"] / CONSOLE_HZ * 1e3) for r in columns] + [""] * compare)
    line("the OSS driver's first update, filling its empty buffer (%d samples), estimated by the "
         "instructions a sample" % OSS_FIRST_FILL, [r["steady"]["music"] / r["samples"] * OSS_FIRST_FILL if r["samples"] else 0
                            for r in columns])
    line("the probe, left out (per frame)", [p["probe"] for p in steady], ratio=False)
    print()
    console = dict(results).get(ARM_BUILDS[0][1])
    if console:
        print("console frame, ARM instructions: %d (frames %d..%d, music update included, %d samples mixed a frame)\n"
              % (round(console["steady"]["total"]), console["warmup"] + 1, console["warmup"] + console["frames"],
                 console["samples"]))
    return console


# demo.gpe as packaged on the emulated board of ports/console/system, counted by the same
# plugin in qemu-system-arm: every instruction the core executes, the kernel's included.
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
        for name in ["gfx.dat", "hm.dat", "music.dat"]:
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
    print("|---|---:|---:|")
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


def fmt(value):
    """A count; None for a step that was inlined into its caller."""
    return "(inlined)" if value is None else "{:,.0f}".format(value)


if __name__ == "__main__":
    main()
