#!/usr/bin/env python3
"""Measures both programs the same way every time and prints the figures as tables.

    python3 scripts/benchmark.py BUILD_DIR [--quick]

Instruction counts (callgrind, SDL's dummy drivers, libmikmod's no-sound driver) are the
primary figures: they do not depend on what else the machine is doing. Wall-clock figures
are given too, with the CPU time beside them, since other load on the machine stretches
the wall clock but hardly the CPU time.
"""
import argparse
import datetime
import os
import platform
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

WARMUP, FRAMES, STORM = 500, 300, 100   # profile: frames before, measured, with a full queue
TIMED_FRAMES, TIMED_STORM = 2000, 200   # wall clock
PACED_FRAMES = 500                      # the desktop build at its 50 frames a second: 10 s
STARTS = 15                             # launches of each program for the start-up time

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


def read_callgrind(path):
    """Per function of the dump: self cost, and inclusive cost of each callee with the
    callee's object file. Handles callgrind's name compression."""
    names = {"fn": {}, "ob": {}}
    functions = {}
    current = None
    current_ob = None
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
                functions.setdefault(current, {"self": 0, "calls": {}, "ob": current_ob})
                callee_ob = None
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
        cost = calls[full][0] if full else 0
        accounted += cost
        rows.append((label, cost / frames))
    rows.append(("rest of runFrame", (totals - accounted) / frames))
    return rows, totals / frames


def own_part(path, function_short):
    """How much of a step's inclusive cost is our code: its own instructions and those of
    the functions of our program it calls (not inlined), at any depth."""
    functions, _ = read_callgrind(path)
    full = find(functions, function_short)
    if not full:
        return 0, 0
    program_ob = functions[full]["ob"]

    def split(name, share, seen):
        entry = functions[name]
        ours, library = entry["self"] * share, 0
        for callee, (cost, ob) in entry["calls"].items():
            if ob == program_ob and callee in functions and callee not in seen:
                # The callee's totals cover all its callers; this call takes its share.
                inclusive = functions[callee]["self"] + sum(c for c, _ in functions[callee]["calls"].values())
                o, l = split(callee, share * cost / inclusive if inclusive else 0, seen | {callee})
                ours, library = ours + o, library + l
            else:
                library += cost * share
        return ours, library

    return split(full, 1.0, {full})


def library_calls_of(path, function_short):
    """The inclusive cost of the calls a function makes, without its own instructions."""
    functions, _ = read_callgrind(path)
    full = find(functions, function_short)
    return sum(cost for cost, _ in functions[full]["calls"].values()) if full else 0


def startup_instructions(build_dir, build, data):
    """Instructions from the process's start (dynamic linking included) to the end of the
    first frame."""
    driver = os.path.join(build_dir, "tools", "bench_frames_" + build)
    with tempfile.TemporaryDirectory() as out:
        result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(out, "cg"),
                                 driver, data, "startup"], capture_output=True, text=True, env=dummy_env())
        if result.returncode != 0:
            sys.exit("start-up profile of %s failed:\n%s" % (build, result.stderr[-3000:]))
        return read_callgrind(os.path.join(out, "cg.1"))[1]


def profile(build_dir, build, data, quick):
    driver = os.path.join(build_dir, "tools", "bench_frames_" + build)
    warmup, frames, storm = (200, 60, 30) if quick else (WARMUP, FRAMES, STORM)
    with tempfile.TemporaryDirectory() as out:
        result = subprocess.run(
            ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
             "--callgrind-out-file=" + os.path.join(out, "cg"), driver, data, "profile",
             str(warmup), str(frames), str(storm)],
            capture_output=True, text=True, env=dummy_env())
        if result.returncode != 0:
            sys.exit("profile of %s failed:\n%s" % (build, result.stderr[-3000:]))
        info = dict(line.split() for line in result.stdout.split("\n") if line.strip())
        parts = {}
        for n, part in enumerate(["frames", "mandatory", "storm", "after"], start=1):
            parts[part] = os.path.join(out, "cg.%d" % n)
        steady_rows, steady_total = frame_split(parts["frames"], frames)
        mandatory_total = library_calls_of(parts["mandatory"], "replayMandatoryCalls")
        storm_rows, storm_total = frame_split(parts["storm"], storm)
        after_rows, after_total = frame_split(parts["after"], frames)
        own = {}
        for function in ["drawLandscape", "drawSnowfall", "shiftAndDrawScroller", "renderNextGlyph", "quitRequested"]:
            ours, library = own_part(parts["frames"], function)
            own[function] = (ours / frames, library / frames)
    return {
        "warmup": warmup,
        "frames": frames,
        "storm_frames": storm,
        "storm_events": int(info.get("storm_events", 0)),
        "steady": dict(steady_rows),
        "steady_order": [label for label, _ in steady_rows],
        "steady_total": steady_total,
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


def timing(build_dir, data, quick):
    driver = os.path.join(build_dir, "tools", "bench_frames_handheld")
    frames, storm = (300, 30) if quick else (TIMED_FRAMES, TIMED_STORM)
    result = subprocess.run([driver, data, "timing", str(frames), str(storm)],
                            capture_output=True, text=True, env=dummy_env())
    if result.returncode != 0:
        sys.exit("timing failed:\n" + result.stderr[-3000:])
    return {k: float(v) for k, v in (line.split() for line in result.stdout.split("\n") if line.strip())}


def run_program(build_dir, build, data, frames, report_every):
    """The real program on the probe, under GNU time: quits after `frames` flips. Returns
    the probe's report lines, the launch time and the process's resource use."""
    program = os.path.join(build_dir, "demo-" + build)
    probe = os.path.join(build_dir, "tests", "demo_probe.so")
    with tempfile.TemporaryDirectory() as folder:
        for name in ["gfx.dat", "hm.dat", "music.dat"]:
            os.symlink(os.path.join(data, name), os.path.join(folder, name))
        report = os.path.join(folder, "report.txt")
        usage = os.path.join(folder, "usage.txt")
        env = dummy_env({
            "LD_PRELOAD": probe,
            "DEMO_PROBE_QUIT_AFTER": str(frames),
            "DEMO_PROBE_MIKMOD_DRIVER": "nosound",
            "DEMO_PROBE_REPORT": report,
            "DEMO_PROBE_REPORT_EVERY": str(report_every),
        })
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


def machine_facts():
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
    ]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--quick", action="store_true", help="fewer frames, for trying the script out")
    parser.add_argument("--instructions-only", action="store_true", help="only the callgrind tables")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    data = os.path.join(ROOT, "data")

    print("## Benchmark\n")
    for key, value in machine_facts():
        print("- %s: %s" % (key, value))
    print()

    profiles = {build: profile(build_dir, build, data, args.quick) for build in ["handheld", "desktop"]}
    p = profiles["handheld"]
    print("### Instructions per steady-state frame (callgrind, frames %d..%d)\n" % (p["warmup"] + 1, p["warmup"] + p["frames"]))
    print("| step | handheld | desktop |")
    print("|---|---:|---:|")
    for label in p["steady_order"]:
        print("| %s | %s | %s |" % (label, fmt(p["steady"][label]), fmt(profiles["desktop"]["steady"][label])))
    for build in ["handheld", "desktop"]:
        q = profiles[build]
        q["without_music"] = q["steady_total"] - q["steady"]["music update"]
    print("| **whole frame** | **%s** | **%s** |" % (fmt(p["steady_total"]), fmt(profiles["desktop"]["steady_total"])))
    print("| whole frame without the music update | %s | %s |" % (fmt(p["without_music"]), fmt(profiles["desktop"]["without_music"])))
    print("| mandatory calls alone (sky fill, 8216 tile fills, screen lock and unlock, logo blit, flip) | %s | %s |"
          % (fmt(p["mandatory_total"]), fmt(profiles["desktop"]["mandatory_total"])))
    print("| frame without the music update / mandatory calls | %.3f | %.3f |"
          % (p["without_music"] / p["mandatory_total"],
             profiles["desktop"]["without_music"] / profiles["desktop"]["mandatory_total"]))
    print("| whole frame / mandatory calls | %.3f | %.3f |"
          % (p["steady_total"] / p["mandatory_total"], profiles["desktop"]["steady_total"] / profiles["desktop"]["mandatory_total"]))
    print()
    print("Our own code within the steps (instructions per frame; the rest is library calls):\n")
    print("| step | handheld ours | handheld library | desktop ours | desktop library |")
    print("|---|---:|---:|---:|---:|")
    for function, label in [("drawLandscape", "landscape"), ("drawSnowfall", "snowfall"),
                            ("renderNextGlyph", "scroller glyph step"), ("shiftAndDrawScroller", "scroller shift and draw"),
                            ("quitRequested", "input")]:
        h, d = p["own"][function], profiles["desktop"]["own"][function]
        print("| %s | %s | %s | %s | %s |" % (label, fmt(h[0]), fmt(h[1]), fmt(d[0]), fmt(d[1])))
    print()

    print("### Event storm (callgrind, instructions per frame)\n")
    print("SDL 1.2 holds at most 127 events at once; before each storm frame the queue is filled "
          "until SDL refuses more (%d events over %d frames).\n" % (p["storm_events"], p["storm_frames"]))
    print("| | handheld frame | handheld input step | desktop frame | desktop input step |")
    print("|---|---:|---:|---:|---:|")
    for key, label in [("steady", "before the storm"), ("storm", "storm frames"), ("after", "after the storm")]:
        total = key + "_total"
        print("| %s | %s | %s | %s | %s |" % (label, fmt(p[total]), fmt(p[key]["input"]),
                                              fmt(profiles["desktop"][total]), fmt(profiles["desktop"][key]["input"])))
    print()

    if args.instructions_only:
        return
    t = timing(build_dir, data, args.quick)
    print("### Wall clock, demo-handheld core unpaced (in-process driver, no-sound driver)\n")
    print("| | frames | fps (wall) | mean ms | median ms | worst ms | fps (CPU time) | worst ms (CPU time) |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for key, label in [("steady", "steady"), ("storm", "storm frames"), ("after", "after the storm")]:
        print("| %s | %d | %.0f | %.3f | %.3f | %.3f | %.0f | %.3f |" % (
            label, t[key + "_frames"], t[key + "_fps"], t[key + "_mean_ms"], t[key + "_median_ms"],
            t[key + "_worst_ms"], t[key + "_cpu_fps"], t[key + "_cpu_worst_ms"]))
    print()

    handheld = run_program(build_dir, "handheld", data, 100 if args.quick else TIMED_FRAMES, 100 if args.quick else TIMED_FRAMES)
    desktop = run_program(build_dir, "desktop", data, 50 if args.quick else PACED_FRAMES, 50 if args.quick else PACED_FRAMES)
    startup = {build: startup_instructions(build_dir, build, data) for build in ["handheld", "desktop"]}
    # Start-up is short and the machine may be busy: the launches are repeated and the
    # fastest is given beside the median.
    launches = {build: [run_program(build_dir, build, data, 1, 1) for _ in range(3 if args.quick else STARTS)]
                for build in ["handheld", "desktop"]}
    print("### Start-up, memory and the paced build\n")
    print("The real programs with the probe preloaded (dummy video and audio, libmikmod's no-sound "
          "driver), and the in-process driver.\n")
    print("| | demo-handheld | demo-desktop |")
    print("|---|---:|---:|")
    def first(build, key):
        runs = launches[build]
        values = sorted((r["report"][0]["monotonic_ns"] - r["launched"]) / 1e6 if key == "wall"
                        else r["report"][0]["cpu_ns"] / 1e6 for r in runs)
        return "%.1f / %.1f" % (values[0], values[len(values) // 2])
    print("| launch to first flip, wall ms, fastest / median of %d | %s | %s |"
          % (len(launches["handheld"]), first("handheld", "wall"), first("desktop", "wall")))
    print("| process start to first flip, CPU ms, fastest / median | %s | %s |"
          % (first("handheld", "cpu"), first("desktop", "cpu")))
    print("| process start to the end of the first frame, instructions (driver) | %s | %s |"
          % (fmt(startup["handheld"]), fmt(startup["desktop"])))
    print("| start-up and first frame in-process, wall ms / CPU ms (driver) | %.1f / %.1f | |"
          % (t["startup_to_first_flip_ms"], t["startup_to_first_flip_cpu_ms"]))
    print("| peak resident memory, MB (GNU time; %d and %d frames) | %.2f | %.2f |"
          % (handheld["report"][-1]["flip"], desktop["report"][-1]["flip"],
             handheld["max_rss_kb"] / 1024, desktop["max_rss_kb"] / 1024))
    print("| paced run: wall s, CPU s, CPU share | | %.2f, %.2f, %.1f %% |"
          % (desktop["wall"], desktop["cpu"], 100 * desktop["cpu"] / desktop["wall"]))
    print()


def fmt(value):
    return "{:,.0f}".format(value)


if __name__ == "__main__":
    main()
