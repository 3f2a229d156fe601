# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Checks what scripts/capture.sh wrote for a short capture.

usage: capture_check.py BUILD OUT FRAMES WORK

OUT holds the capture of FRAMES frames; WORK is a scratch folder. The expectations come
from the intro's rules and the command's promises, not from the files themselves.
"""
import json
import math
import os
import struct
import subprocess
import sys

import images

BUILD, OUT, WORK = (os.path.abspath(a) for a in (sys.argv[1], sys.argv[2], sys.argv[4]))
FRAMES = int(sys.argv[3])
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
FAILURES = []


def fail(message):
    FAILURES.append(message)
    print("FAIL: " + message)


def run(*command, **options):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, **options).stdout


SKY = images.rgb565(images.word565((60, 80, 150)))
DURATION = FRAMES / 50

# name: video codec, size, pixel format, colour tags (range, matrix, primaries, transfer),
# audio codec, sample rate
FILES = {
    "hoarlight.mkv": ("ffv1", (320, 240), "bgr0", None, "pcm_s16le", 22050),
    "hoarlight-1280x960.mp4": ("h264", (1280, 960), "yuv420p", ("tv", "bt709", "bt709", "bt709"), "aac", 48000),
    "hoarlight-1440x1080.mp4": ("h264", (1440, 1080), "yuv420p", ("tv", "bt709", "bt709", "bt709"), "aac", 48000),
    "hoarlight-1280x960.webm": ("vp9", (1280, 960), "yuv420p", ("tv", "bt709", "bt709", "bt709"), "opus", 48000),
}


def probe(path):
    return json.loads(run("ffprobe", "-v", "error", "-count_packets", "-show_streams", "-show_format",
                          "-of", "json", path))


def decoded_audio(path):
    """The file's sound as signed 16-bit stereo samples at its own rate."""
    raw = run("ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-f", "s16le", "-ac", "2", "-")
    return struct.unpack("<%dh" % (len(raw) // 2), raw[:len(raw) // 2 * 2]), raw


def rms_dbfs(samples):
    if not samples:
        return -math.inf
    mean = sum(s * s for s in samples) / len(samples)
    return 10 * math.log10(mean / 32768.0 ** 2 + 1e-20)


def check_streams():
    for name, (vcodec, size, pix_fmt, tags, acodec, rate) in FILES.items():
        path = os.path.join(OUT, name)
        info = probe(path)
        video = [s for s in info["streams"] if s["codec_type"] == "video"]
        audio = [s for s in info["streams"] if s["codec_type"] == "audio"]
        if len(video) != 1 or len(audio) != 1:
            fail("%s: %d video and %d audio streams, not one each" % (name, len(video), len(audio)))
            continue
        v, a = video[0], audio[0]
        got = (v["codec_name"], (v["width"], v["height"]), v["pix_fmt"], v["r_frame_rate"], int(v["nb_read_packets"]))
        if got != (vcodec, size, pix_fmt, "50/1", FRAMES):
            fail("%s: video %s, expected %s" % (name, got, (vcodec, size, pix_fmt, "50/1", FRAMES)))
        if tags:
            got_tags = tuple(v.get(k) for k in ("color_range", "color_space", "color_primaries", "color_transfer"))
            if got_tags != tags:
                fail("%s: colour tags %s, expected %s" % (name, got_tags, tags))
        got_audio = (a["codec_name"], int(a["sample_rate"]), a["channels"])
        if got_audio != (acodec, rate, 2):
            fail("%s: audio %s, expected %s" % (name, got_audio, (acodec, rate, 2)))
        duration = float(info["format"]["duration"])
        # Opus and AAC round their last packet up.
        if abs(duration - DURATION) > 0.03:
            fail("%s: lasts %.3f s, expected %.3f s" % (name, duration, DURATION))
        samples, _ = decoded_audio(path)
        level = rms_dbfs(samples)
        if level < -30:
            fail("%s: its sound is silent or nearly (%.1f dBFS)" % (name, level))
        print("%s: %s, %s, %.3f s, sound at %.1f dBFS" % (name, got, got_audio, duration, level))


def master_frames(numbers):
    """Frames of the master (1-based numbers) as raw RGB24."""
    select = "+".join("eq(n\\,%d)" % (n - 1) for n in numbers)
    raw = run("ffmpeg", "-v", "error", "-i", os.path.join(OUT, "hoarlight.mkv"), "-vf", "select=" + select,
              "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgb24", "-")
    size = 320 * 240 * 3
    return [raw[i * size:(i + 1) * size] for i in range(len(raw) // size)]


def png_pixels(path):
    return b"".join(images.read_png(path).rows)


def check_frames():
    numbers = sorted({1, 2, 3, FRAMES // 2, FRAMES - 1, FRAMES})
    shots = os.path.join(WORK, "shots")
    run(os.path.join(BUILD, "tools", "render_frames"), os.path.join(ROOT, "data"), shots, *map(str, numbers))
    wanted = [png_pixels(os.path.join(shots, "frame_%05d.png" % n)) for n in numbers]
    # Neighbouring frames differ, so a frame dropped or repeated shows.
    if wanted[0] == wanted[1] or wanted[1] == wanted[2]:
        fail("frames 1, 2 and 3 are not all different: this check would not see a shift")
    got = master_frames(numbers)
    if len(got) != len(numbers):
        fail("the master gave %d of the frames %s" % (len(got), numbers))
        return
    for n, want, have in zip(numbers, wanted, got):
        if want != have:
            differing = sum(1 for i in range(0, len(want), 3) if want[i:i + 3] != have[i:i + 3])
            fail("master frame %d differs from render_frames' in %d pixels" % (n, differing))
    print("master frames %s equal render_frames' byte for byte" % numbers)


def upload_frame(name, size):
    width, height = size
    # The matrix and range come from the file's tags; exact rounding, as a player's shader.
    raw = run("ffmpeg", "-v", "error", "-i", os.path.join(OUT, name), "-frames:v", "1",
              "-vf", "scale=flags=accurate_rnd+full_chroma_int", "-f", "rawvideo", "-pix_fmt", "rgb24", "-")
    return lambda x, y: tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3])


def check_upload_pictures():
    """Frame 1 as render_frames drew it (check_frames) against the upload files' first
    frame. Each source pixel is a 4 x 4 block; the sky keeps its colour through a decoder that
    reads the tags, and the 1440 x 1080 file has the picture in the middle of black."""
    first = png_pixels(os.path.join(WORK, "shots", "frame_00001.png"))
    at = lambda x, y: tuple(first[(y * 320 + x) * 3:(y * 320 + x) * 3 + 3])
    # Sky pixels whose neighbours are sky too: no chroma from elsewhere bleeds in.
    sky = [(x, y) for y in range(1, 59) for x in range(151, 319)
           if all(at(x + dx, y + dy) == SKY for dx in (-1, 0, 1) for dy in (-1, 0, 1))]
    if len(sky) < 100:
        fail("frame 1 shows only %d inner sky pixels" % len(sky))
        return
    for name, (_, size, _, _, _, _) in FILES.items():
        if name.endswith(".mkv"):
            continue
        left, top = (size[0] - 1280) // 2, (size[1] - 960) // 2
        pixel = upload_frame(name, size)
        seen = [pixel(left + 4 * x + 1, top + 4 * y + 2) for x, y in sky]
        mean = tuple(sum(p[c] for p in seen) / len(seen) for c in range(3))
        worst = max(abs(p[c] - SKY[c]) for p in seen for c in range(3))
        # Read with the wrong matrix (BT.601) the sky would come out near (59, 77, 144).
        if worst > 3 or max(abs(m - s) for m, s in zip(mean, SKY)) > 1.5:
            fail("%s: the sky %s comes out at %s on average, up to %d off" % (name, SKY, mean, worst))
        if left or top:
            corners = [pixel(0, 0), pixel(size[0] - 1, size[1] - 1), pixel(left - 4, 500), pixel(700, top - 4)]
            if any(max(c) > 2 for c in corners):
                fail("%s: the bars are not black: %s" % (name, corners))
        print("%s: the sky %s comes out at (%.1f, %.1f, %.1f) on average, at most %d off"
              % ((name, SKY) + mean + (worst,)))


def desktop_sound(seconds_of_frames):
    """demo-desktop's own sound, written by SDL's disk audio driver as fast as it can."""
    raw = os.path.join(WORK, "desktop.raw")
    environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw,
                       SDL_DISKAUDIODELAY="0", LD_PRELOAD=os.path.join(BUILD, "tests", "demo_probe.so"),
                       DEMO_PROBE_QUIT_AFTER=str(seconds_of_frames))
    subprocess.run(["timeout", "-s", "KILL", "60", os.path.join(BUILD, "demo-desktop")], check=True,
                   cwd=os.path.join(ROOT, "data"), env=environment, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(raw, "rb") as f:
        return f.read()


def check_sound():
    """The master's sound is the desktop's: its first second equals what demo-desktop
    itself writes from the chunk where its music starts (the chunks before the music are
    silence). 22050 Hz stereo, 4 bytes a sample, 1024 samples a chunk."""
    second = 22050 * 4
    _, master = decoded_audio(os.path.join(OUT, "hoarlight.mkv"))
    desktop = desktop_sound(50)
    loud = next((i for i in range(0, len(desktop), 2) if desktop[i:i + 2] != b"\0\0"), None)
    if loud is None or len(desktop) < loud + second:
        fail("demo-desktop wrote %d bytes of sound, too little to compare" % len(desktop))
        return
    start = loud // 4096 * 4096
    if master[:second] != desktop[start:start + second]:
        fail("the master's first second is not demo-desktop's, which starts at byte %d of its output" % start)
    master_loud = next((i for i in range(0, len(master), 2) if master[i:i + 2] != b"\0\0"), None)
    if master_loud != loud - start:
        fail("the music starts at byte %s of the master, not %d" % (master_loud, loud - start))
    print("the master's first second equals demo-desktop's sound from the start of its music")


def check_preview():
    path = os.path.join(OUT, "preview.webp")
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WEBP":
        fail("preview.webp is not a WebP file")
        return
    chunks, at = [], 12
    while at + 8 <= len(data):
        tag, length = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        chunks.append((tag, data[at + 8:at + 8 + length]))
        at += 8 + length + (length & 1)
    frames = [body for tag, body in chunks if tag == b"ANMF"]
    loops = [struct.unpack("<H", body[4:6])[0] for tag, body in chunks if tag == b"ANIM"]
    durations = {body[12] | body[13] << 8 | body[14] << 16 for body in frames}
    expected = min(FRAMES, 200)
    if len(frames) != expected or loops != [0] or durations != {20}:
        fail("preview.webp: %d frames of %s ms, loop counts %s; expected %d frames of 20 ms looping forever"
             % (len(frames), sorted(durations), loops, expected))
    if len(data) >= 2 * 1024 * 1024:
        fail("preview.webp is %d bytes, too big for a project page" % len(data))
    print("preview.webp: %d frames of %s ms, %d bytes" % (len(frames), sorted(durations), len(data)))


check_streams()
check_frames()
check_upload_pictures()
check_sound()
check_preview()
sys.exit(1 if FAILURES else 0)
