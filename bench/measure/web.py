# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""demo-web in headless Chromium beside the native demo-desktop, measured in turns in the same
run.

Both are timed the same way, from their 50th frame: frames a second, and each frame's work
from the end of its 20 ms pause to the start of the next. demo-desktop (BUILD_DIR's) runs on
SDL's dummy video and audio drivers with web_frames.c preloaded; demo-web is the page of
ports/web/build.sh (built here when missing), served from 127.0.0.1 to Chromium (web.js),
its sound playing. Targets: the web frame rate within 5 % of the native one (the animation's
speed follows the frame rate), the work at most 3 times.

The start: demo-desktop's to the end of its first SDL_Flip, from its launch and from its
libraries loaded; the page's, in a new browser each turn, from the start of its load to the
poster and to ready (program and data loaded), and from the click, a second after ready (a
visitor looks at the poster first), to the first frame on the canvas (target: at most 3 times
demo-desktop's from its launch); and the bytes of the files it fetched, as they are and
compressed with gzip -9 (as a server that keeps compressed copies sends them).
"""
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from .common import HERE, ROOT, data_folder, dummy_env
from .tables import row, rule

TURNS, SECONDS = 3, 10


def build_page(build_dir):
    log = os.path.join(build_dir, "web-build.log")
    with open(log, "w") as out:
        if subprocess.run([os.path.join(ROOT, "ports", "web", "build.sh"), build_dir],
                          stdout=out, stderr=subprocess.STDOUT).returncode != 0:
            sys.exit("the web build failed; see " + log)
    return os.path.join(build_dir, "cross", "web", "page")


def native_turn(program, data, shim, seconds):
    with data_folder(data) as folder:
        report = os.path.join(folder, "frames.txt")
        env = dummy_env({"LD_PRELOAD": shim, "DEMO_FRAMES": str(50 + 50 * seconds), "DEMO_FRAME_TIMES": report})
        env["DEMO_LAUNCHED_NS"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
        subprocess.run([program], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60 + 2 * seconds)
        with open(report) as f:
            frames, first, last, work, launch, loaded = map(int, f.read().split())
    # The frames after the 50th: each ends one of the intervals from `first` to `last`.
    return {"fps": frames * 1e9 / (last - first), "work_ms": work / frames / 1e6,
            "launch_ms": launch / 1e6, "loaded_ms": loaded / 1e6}


def web_turn(url, seconds):
    result = subprocess.run(["node", os.path.join(HERE, "web.js"), url, str(seconds)],
                            capture_output=True, text=True, timeout=120 + 2 * seconds)
    if result.returncode != 0:
        sys.exit("the web page could not be measured: " + result.stderr[-2000:])
    return json.loads(result.stdout)


def serve(folder):
    """A static file server on 127.0.0.1 and a port of its own choosing: (process, URL)."""
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                               "--directory", folder], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    first = server.stdout.readline()  # Serving HTTP on 127.0.0.1 port N (http://127.0.0.1:N/) ...
    return server, "http://127.0.0.1:%s/index.html" % first.split(" port ")[1].split()[0]


def web_section(build_dir, data, quick=False):
    turns, seconds = (1, 4) if quick else (TURNS, SECONDS)
    page = build_page(build_dir)
    with tempfile.TemporaryDirectory() as folder:
        shim = os.path.join(folder, "frames.so")
        flags = subprocess.run(["pkg-config", "--cflags", "sdl"], capture_output=True, text=True, check=True).stdout.split()
        subprocess.run(["gcc", "-O2", "-shared", "-fPIC", os.path.join(HERE, "web_frames.c"),
                        "-o", shim] + flags + ["-ldl", "-lpthread"], check=True)
        server, url = serve(page)
        try:
            native, web = [], []
            for _ in range(turns):  # in turns, so that other load on the machine falls on both
                native.append(native_turn(os.path.join(build_dir, "demo-desktop"), data, shim, seconds))
                web.append(web_turn(url, seconds))
        finally:
            server.kill()
            server.wait()

    def median(runs, key):
        return statistics.median(run[key] for run in runs)

    print("### demo-web in headless Chromium beside demo-desktop\n")
    print("%d turns of %d s each, alternating, from the 50th frame: demo-desktop on SDL's dummy drivers, "
          "demo-web's page served from 127.0.0.1 to headless Chromium with its sound playing. Work: "
          "from the end of a frame's pause to the start of the next (demo-web's includes showing "
          "the frame on the canvas). Medians of the turns.\n" % (turns, seconds))
    fps = (median(native, "fps"), median(web, "fps"))
    work = (median(native, "work_ms"), median(web, "work_ms"))
    row("", ["demo-desktop", "demo-web", "web / desktop", "target"])
    rule(4)
    row("frames a second", ["%.2f" % fps[0], "%.2f" % fps[1], "%.3f" % (fps[1] / fps[0]), "at least 0.95"])
    row("work a frame, ms", ["%.3f" % work[0], "%.3f" % work[1], "%.2f" % (work[1] / work[0]), "at most 3"])
    row("of which the canvas, ms", ["", "%.3f" % median(web, "show_ms"), "", ""])
    print()
    print("Turns, frames a second (desktop / web): %s\n" % ", ".join(
        "%.2f / %.2f" % (n["fps"], w["fps"]) for n, w in zip(native, web)))

    first = median(web, "first_frame_ms")
    launch, loaded = median(native, "launch_ms"), median(native, "loaded_ms")
    print("#### The start\n")
    row("to the first frame, ms", ["demo-desktop", "demo-web: from the click", "web / desktop", "target"])
    rule(4)
    row("demo-desktop from its launch", ["%.1f" % launch, "%.1f" % first, "%.2f" % (first / launch), "at most 3"])
    row("demo-desktop from its libraries loaded", ["%.1f" % loaded, "%.1f" % first, "%.2f" % (first / loaded), ""])
    row("load to the poster shown, ms", ["", "%.0f" % median(web, "poster_ms"), "", ""])
    row("load to ready, ms", ["", "%.0f" % median(web, "ready_ms"), "", ""])
    print()
    print("Turns, to the first frame in ms (desktop from its launch, from its libraries loaded / web): %s\n" % ", ".join(
        "%.1f, %.1f / %.1f" % (n["launch_ms"], n["loaded_ms"], w["first_frame_ms"]) for n, w in zip(native, web)))
    print("The files the page fetched (the first turn's), in bytes:\n")
    row("file", ["as it is", "gzip -9"])
    rule(2)
    total = [0, 0]
    for url in sorted(web[0]["files"]):
        name = url.split("?")[0].rsplit("/", 1)[-1] or "index.html"
        with open(os.path.join(page, name), "rb") as f:
            content = f.read()
        sizes = (len(content), len(gzip.compress(content, 9, mtime=0)))
        total = [total[0] + sizes[0], total[1] + sizes[1]]
        row(name, ["%d" % size for size in sizes])
    row("all", ["%d" % size for size in total])
    print()
