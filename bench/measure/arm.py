# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""The console's program (BUILD_DIR/cross/console, ports/console/build.sh) and the ARMv5TE
build (BUILD_DIR/cross/armv5te) under qemu-arm, counted by our plugin (qemu_insn_count.c
here, compiled with the host's gcc): instructions to the first flip and the steady frame
split into our code, each mandatory library call, the music update (mixed at the console's
output rate, see arm_count) and the event poll."""
import os
import shutil
import subprocess
import sys

from .common import HERE, data_folder, dummy_env
from .tables import fmt, row, rule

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
    source = os.path.join(HERE, "qemu_insn_count.c")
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
    with data_folder(data) as folder:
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
          "`bench/measure/qemu_insn_count.c`; steady state is the mean of frames %d..%d (frame n runs from the "
          "probe's n-1th SDL_Flip to its nth). The probe's own instructions are left out. "
          "The music update mixes, each frame, what the console's output plays in one frame "
          "(%d Hz, 16-bit stereo) at the frame rate the count implies at %d MHz and one "
          "instruction a cycle, a model (samples a frame tried: %s).\n"
          % (first["warmup"] + 1, first["warmup"] + first["frames"], OUTPUT_RATE, CONSOLE_HZ / 1e6,
             "; ".join("%s: %s" % (h, ", ".join(map(str, r["tried"]))) for h, r in results)))
    columns = [r for _, r in results]
    compare = len(columns) == 2
    row("ARM instructions per frame", [h for h, _ in results] + (["%s / %s" % ("console", "ARMv5TE")] if compare else []))
    rule(len(columns) + compare)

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

