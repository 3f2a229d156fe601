# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Instructions per frame by step, with callgrind: the in-process driver
(tools/bench_frames.cpp) on SDL's dummy drivers and libmikmod's no-sound driver, the steady
frame against the mandatory library calls alone, our own code within the steps, and an
event storm."""
import os
import re
import subprocess
import sys
import tempfile

from .common import dummy_env
from .tables import fmt, row, rule

WARMUP, FRAMES, STORM = 500, 300, 100   # frames before, measured, with a full queue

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


def run_driver(driver, data, arguments, out, what, options=()):
    """The in-process driver under callgrind, its dumps cg.1, cg.2, ... in `out`; returns
    its standard output. `what` names the run if it fails."""
    result = subprocess.run(["valgrind", "--tool=callgrind"] + list(options) +
                            ["--callgrind-out-file=" + os.path.join(out, "cg"), driver, data] + arguments,
                            capture_output=True, text=True, env=dummy_env())
    if result.returncode != 0:
        sys.exit("%s of %s failed:\n%s" % (what, driver, result.stderr[-3000:]))
    return result.stdout


def profile(driver, data, quick, library_sources=None):
    warmup, frames, storm = (200, 60, 30) if quick else (WARMUP, FRAMES, STORM)
    with tempfile.TemporaryDirectory() as out:
        stdout = run_driver(driver, data, ["profile", str(warmup), str(frames), str(storm)], out, "profile",
                            ["--instr-atstart=no", "--collect-atstart=no"])
        info = dict(line.split() for line in stdout.split("\n") if line.strip())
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


def print_frame_tables(columns, storm_heading):
    """The steady-state frame by step against the mandatory calls, our own code within the
    steps, and the event storm under `storm_heading`; columns: (heading, profile) pairs."""
    profiles = [p for _, p in columns]
    row("step", [heading for heading, _ in columns])
    rule(len(columns))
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
    rule(2 * len(columns))
    for function, label in OWN_STEPS:
        row(label, [fmt(value) for p in profiles for value in p["own"][function]])
    print()

    p = profiles[0]
    print(storm_heading + "\n")
    print("SDL 1.2 holds at most 127 events at once; before each storm frame the queue is filled "
          "until SDL refuses more (%d events over %d frames).\n" % (p["storm_events"], p["storm_frames"]))
    row("", ["%s %s" % (heading, part) for heading, _ in columns for part in ["frame", "input step"]])
    rule(2 * len(columns))
    for key, label in [("steady", "before the storm"), ("storm", "storm frames"), ("after", "after the storm")]:
        row(label, [fmt(value) for p in profiles for value in (p[key + "_total"], p[key]["input"])])
    print()


