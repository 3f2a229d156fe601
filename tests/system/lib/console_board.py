#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""The console's program on an emulated ARM board: qemu's versatilepb with the kernel and
init of ports/console/system/build.sh, its screen, sound and console read back on the host.

    console_board.py run SYSTEM INITRAMFS WORK [options]
    console_board.py log WORK                      checks the board's console log
    console_board.py sound WAV REFERENCE           compares the recorded sound with a mix
    console_board.py silent WAV                    checks that nothing was heard

run boots the board and leaves in WORK: console.log (the board's first serial port: the
kernel's log, init's and the menu stand-in's lines, the program's own output), menu-record
(the menu stand-in's lines without their prefix, as tests/system/lib/cross.sh's
expect_menu_started reads them) and what the options ask for:

  --video board          the board's default display mode; else the console's 320 x 240
  --option WORD          a word for init after "--" on the kernel's command line (nofb,
                         nodsp, busydsp); repeatable
  --frames N,N,...       with --program: stops the program at the top of its frame loop
                         once N frames are on the screen, through qemu's gdbstub, and
                         saves the screen (screen-NNNNN.ppm, and frame-NNNNN.raw: its
                         top-left 320 x 240 in 5-6-5 words, as the probe dumps frames; the
                         rest of a larger screen must be black); then lets it run on
  --sound FILE           records the board's sound output into FILE (wav)
  --count FRAMES PLUGIN  with --program: counts every instruction of the board, the
                         kernel's included, with our plugin (bench/measure/qemu_insn_count.c,
                         compiled: PLUGIN) into WORK/counts.txt, a line from one top of the
                         frame loop to the next; the first from power-on. In a frame,
                         column "program" is the program's own code (its libraries linked
                         in), "program.called" the rest (the kernel, init's relay); at
                         power-on qemu starts the kernel's decompressor at the program's
                         addresses. Waits for FRAMES frames before going on
  --run SECONDS          once the program has opened /dev/GPIO, lets it run that long
  --hear SECONDS         with --sound: then waits until that much sound is recorded
  --controls BITS        then sends the word of those control bits (comma-separated) and
                         the word of none, and checks after 3 s that the program runs on
  --quit BIT             then sends that control's word and waits for the board to end
  --wait-end SECONDS     without --quit: waits that long for the board to end by itself

The board runs with -icount: the guest's clock advances by the instructions it executes
(ICOUNT_SHIFT: 2^2 ns an instruction, a 250 MHz core that takes an instruction a cycle,
near the console's 200 MHz) and never with the host's. What the program mixes each frame,
and so the sound recorded, is the same however busy the host is, and a debugger stop does
not shorten it.
"""
import argparse
import json
import os
import re
import socket
import struct
import subprocess
import sys
import time
import wave

import images

ICOUNT_SHIFT = 2
STARTUP_PERIOD = 1024      # samples the board plays before its start-up silence
FRAME_FUNCTION = "_Z8runFrameR5Intro"   # runFrame(Intro&), a frame of the loop in main
CONSOLE_WIDTH, CONSOLE_HEIGHT = 320, 240
BOOT_LIMIT = 300           # seconds for what the board is waited for: the program's start,
                           # a count of frames, a length of sound
END_LIMIT = 120            # seconds for the board to end after a quit control
# What the kernel logs (user_debug=31, alignment=1) when a user program does what the
# console's core or kernel cannot, and what it logs for a fault of its own.
KERNEL_FAULTS = re.compile(r"undefined instruction|obsolete system call|arm syscall|bad data abort|"
                           r"unhandled page fault|Alignment trap|Oops|Internal error|Kernel panic|"
                           r"Unable to handle|BUG:|WARNING:|segfault|Illegal instruction")


class Failure(Exception):
    pass


class Qmp:
    """qemu's machine protocol over a unix socket: commands, their answers, events dropped."""

    def __init__(self, path):
        self.socket = connect(path)
        self.reader = self.socket.makefile("r")
        self.read()  # the greeting
        self.command("qmp_capabilities")

    def read(self):
        line = self.reader.readline()
        if not line:
            raise Failure("qemu closed its machine protocol")
        return json.loads(line)

    def command(self, name, **arguments):
        self.socket.sendall(json.dumps({"execute": name, "arguments": arguments}).encode() + b"\n")
        while True:
            answer = self.read()
            if "return" in answer:
                return answer["return"]
            if "error" in answer:
                raise Failure("qemu refused %s: %s" % (name, answer["error"]))


class Gdb:
    """The little of gdb's remote protocol that stops a program at an address: qemu's gdbstub
    in system mode breaks at a virtual address in whatever process runs there."""

    def __init__(self, path):
        self.socket = connect(path)
        self.buffer = b""
        self.request("?")

    def packet(self):
        while True:
            start = self.buffer.find(b"$")
            end = self.buffer.find(b"#", start)
            if start >= 0 and end >= 0 and len(self.buffer) >= end + 3:
                data = self.buffer[start + 1:end]
                self.buffer = self.buffer[end + 3:]
                self.socket.sendall(b"+")
                return data.decode()
            chunk = self.socket.recv(4096)
            if not chunk:
                raise Failure("qemu closed its gdbstub")
            self.buffer += chunk

    def send(self, data):
        self.socket.sendall(b"$%s#%02x" % (data.encode(), sum(data.encode()) % 256))

    def request(self, data):
        self.send(data)
        return self.packet()

    def expect_ok(self, data):
        answer = self.request(data)
        if answer != "OK":
            raise Failure("gdbstub answered %r to %s" % (answer, data))

    def run_to(self, address, breakpoint_set):
        """From a stop at `address` (when breakpoint_set, past it) to its next execution."""
        if breakpoint_set:
            self.expect_ok("z0,%x,4" % address)
            self.request("s")
        self.expect_ok("Z0,%x,4" % address)
        answer = self.request("c")
        if not answer.startswith(("T05", "S05")):
            raise Failure("the program did not stop at 0x%x: %r" % (address, answer))

    def detach(self):
        self.send("D")  # qemu removes the breakpoints and lets the machine run


def connect(path, limit=30):
    for _ in range(limit * 10):
        try:
            connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            connection.connect(path)
            return connection
        except OSError:
            connection.close()
            time.sleep(0.1)
    raise Failure("cannot connect to %s" % path)


def symbol(program, name):
    listing = subprocess.run(["arm-linux-gnueabi-nm", program], check=True, capture_output=True, text=True).stdout
    found = [int(line.split()[0], 16) for line in listing.splitlines() if line.split()[-1:] == [name]]
    if len(found) != 1:
        raise Failure("%s: %d symbols %s" % (program, len(found), name))
    return found[0]


def code_segment(program):
    """[start, end) of the program's executable segment."""
    listing = subprocess.run(["arm-linux-gnueabi-readelf", "-lW", program], check=True, capture_output=True,
                             text=True).stdout
    found = re.findall(r"^\s*LOAD\s+\S+\s+(0x[0-9a-f]+)\s+\S+\s+\S+\s+(0x[0-9a-f]+)\s+R E\b", listing, re.M)
    if len(found) != 1:
        raise Failure("%s: %d executable segments" % (program, len(found)))
    start, size = (int(value, 16) for value in found[0])
    return start, start + size


def screen_to_565(ppm, raw):
    """The screen's top-left 320 x 240 as little-endian 5-6-5 words. The board's display
    widens 5-6-5 by shifting, so the low bits of each 8-bit colour are zero: anything else
    means the picture is not what the program drew."""
    try:
        width, height, _, rows = images.read_ppm(ppm)
    except ValueError as error:
        raise Failure(str(error))
    if width < CONSOLE_WIDTH or height < CONSOLE_HEIGHT:
        raise Failure("%s is %d x %d, smaller than the console's screen" % (ppm, width, height))
    out = bytearray()
    for y in range(CONSOLE_HEIGHT):
        row = rows[y][:3 * CONSOLE_WIDTH]
        for x in range(0, len(row), 3):
            r, g, b = row[x], row[x + 1], row[x + 2]
            if r & 7 or g & 3 or b & 7:
                raise Failure("%s: pixel %d,%d is %d,%d,%d, not a widened 5-6-5 colour" % (ppm, x // 3, y, r, g, b))
            out += struct.pack("<H", images.word565((r, g, b)))
    with open(raw, "wb") as f:
        f.write(out)
    outside = sum(any(row[3 * CONSOLE_WIDTH:]) for row in rows[:CONSOLE_HEIGHT])
    outside += any(any(row) for row in rows[CONSOLE_HEIGHT:])
    if outside:
        raise Failure("%s: the screen is not black outside the top-left 320 x 240" % ppm)
    return width, height


class Board:
    def __init__(self, args):
        self.args = args
        self.work = args.work
        self.log_path = os.path.join(self.work, "console.log")
        self.sockets = {name: os.path.join(self.work, name + ".sock") for name in ("qmp", "gdb", "controls")}
        for path in list(self.sockets.values()) + [self.log_path]:
            if os.path.exists(path):
                os.unlink(path)
        append = ["console=ttyAMA0", "user_debug=31", "alignment=1", "panic=-1"]
        if args.video != "board":
            append.append("video=VGA-1:%dx%dM@60" % (CONSOLE_WIDTH, CONSOLE_HEIGHT))
        if args.option:
            append += ["--"] + args.option
        audio = "wav,id=sound,path=%s" % args.sound if args.sound else "none,id=sound"
        command = ["qemu-system-arm", "-M", "versatilepb", "-m", "128M", "-nodefaults", "-no-reboot",
                   "-kernel", os.path.join(args.system, "zImage"),
                   "-dtb", os.path.join(args.system, "versatile-pb.dtb"),
                   "-initrd", args.initramfs, "-append", " ".join(append),
                   "-icount", "shift=%d,sleep=off" % ICOUNT_SHIFT,
                   "-display", "none", "-monitor", "none",
                   "-audiodev", audio, "-global", "pl041.audiodev=sound",
                   "-qmp", "unix:%s,server=on,wait=off" % self.sockets["qmp"],
                   "-serial", "file:%s" % self.log_path,
                   "-chardev", "socket,id=controls,path=%s,server=on,wait=off" % self.sockets["controls"],
                   "-serial", "chardev:controls"]
        if args.frames:
            command += ["-gdb", "unix:%s,server=on,wait=off" % self.sockets["gdb"], "-S"]
        if args.count:
            self.counts = os.path.join(self.work, "counts.txt")
            counts_map = os.path.join(self.work, "counts-map.txt")
            with open(counts_map, "w") as f:
                f.write("range program %x %x\nframe %x\n" % (code_segment(args.program) +
                                                               (symbol(args.program, FRAME_FUNCTION),)))
            command += ["-plugin", "%s,map=%s,out=%s" % (args.count[1], counts_map, self.counts)]
        self.qemu = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=open(os.path.join(self.work, "qemu.log"), "w"),
                                     stderr=subprocess.STDOUT)
        try:
            self.qmp = Qmp(self.sockets["qmp"])
            self.controls = connect(self.sockets["controls"])
        except Failure as failure:
            self.stop()
            with open(os.path.join(self.work, "qemu.log")) as f:
                raise Failure("%s; qemu said: %s" % (failure, f.read()[-2000:]))

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def running(self):
        return self.qemu.poll() is None

    def wait_until(self, done, what, limit):
        """Polls done() ten times a second until it holds; fails when the board ends first
        or limit seconds pass."""
        for _ in range(int(limit * 10)):
            if done():
                return
            if not self.running():
                raise Failure("the board ended before %s" % what)
            time.sleep(0.1)
        raise Failure("no %s within %d s" % (what, limit))

    def send_controls(self, bits):
        word = 0
        for bit in bits:
            word |= 1 << bit
        self.controls.sendall(struct.pack("<I", word))

    def capture_frames(self, frames):
        """At the top of the frame loop, the Nth frame is on the screen whole: its flip has
        returned, the next frame has not started. SDL_Flip itself would not do, as SDL calls
        it too when it sets the mode."""
        top = symbol(self.args.program, FRAME_FUNCTION)
        gdb = Gdb(self.sockets["gdb"])
        for frame in range(0, max(frames) + 1):
            gdb.run_to(top, frame > 0)
            if frame in frames:
                ppm = os.path.join(self.work, "screen-%05d.ppm" % frame)
                self.qmp.command("screendump", filename=ppm)
                width, height = screen_to_565(ppm, os.path.join(self.work, "frame-%05d.raw" % frame))
                print("frame %d: screen %d x %d" % (frame, width, height))
        gdb.detach()

    def counted(self):
        try:
            with open(self.counts) as f:
                return len(f.readlines()) - 2  # the header and the start-up
        except OSError:
            return -1

    def recorded(self, path):
        """Seconds in qemu's wav file so far: its writer adds the samples as the board plays
        them, 44100 a second of the guest's clock, 4 bytes each, after a header of 44 bytes."""
        return (os.path.getsize(path) - 44) / 4 / 44100

    def wait_end(self, limit):
        try:
            self.qemu.wait(limit)
        except subprocess.TimeoutExpired:
            raise Failure("the board did not end within %d s" % limit)

    def stop(self):
        if self.running():
            self.qemu.kill()
            self.qemu.wait()


def run(args):
    board = Board(args)
    try:
        if args.frames:
            board.capture_frames(sorted(set(int(n) for n in args.frames.split(","))))
        if args.count:
            frames = int(args.count[0])
            board.wait_until(lambda: board.counted() >= frames, "%d frames counted" % frames, BOOT_LIMIT)
        if args.wait_end is not None:
            board.wait_end(args.wait_end)
        else:
            board.wait_until(lambda: "init: controls device open" in board.log(), "the program opened /dev/GPIO",
                             BOOT_LIMIT)
            time.sleep(args.run)
            if args.hear:
                board.wait_until(lambda: board.recorded(args.sound) >= args.hear, "%g s of sound" % args.hear,
                                 BOOT_LIMIT)
            if args.controls:
                board.send_controls([int(bit) for bit in args.controls.split(",")])
                board.send_controls([])
                time.sleep(3)
                if not board.running() or "gp2xmenu:" in board.log():
                    raise Failure("controls %s ended the program" % args.controls)
            if args.quit is not None:
                board.send_controls([args.quit])
                board.wait_end(END_LIMIT)
    finally:
        board.stop()
        with open(os.path.join(args.work, "menu-record"), "w") as record:
            record.write("".join(line[len("gp2xmenu: "):] + "\n" for line in board.log().splitlines()
                                 if line.startswith("gp2xmenu: ")))
    return 0


def check_log(args):
    """The kernel's complaints about a user program, or a fault of its own: none allowed."""
    with open(os.path.join(args.work, "console.log"), errors="replace") as f:
        faults = [line for line in f.read().splitlines() if KERNEL_FAULTS.search(line)]
    for line in faults:
        print("kernel: " + line)
    return 1 if faults else 0


def read_samples(path, raw=False):
    if raw:
        with open(path, "rb") as f:
            data = f.read()
    else:
        with wave.open(path) as w:
            if (w.getnchannels(), w.getsampwidth()) != (2, 2):
                raise Failure("%s is not 16-bit stereo" % path)
            data = w.readframes(w.getnframes())
    return data[:len(data) // 4 * 4]


def compare_sound(args):
    """The recording against what the same program mixes, sample for sample (a sample: both
    channels' 16 bits), from the first sound of each. Where the device ran dry the board
    plays silence, which the recording holds as inserted zero samples: this board does so
    once at every start of its output, after the AACI driver's first period of 1024 samples
    (a plain program writing a tone shows the same 767 samples of silence), and nowhere
    else. After the program has closed the device, only silence is recorded."""
    recorded = list(struct.unpack("<%di" % (len(read_samples(args.wav)) // 4), read_samples(args.wav)))
    mixed = read_samples(args.reference, raw=True)
    mixed = struct.unpack("<%di" % (len(mixed) // 4), mixed)
    a = next((i for i, v in enumerate(recorded) if v), len(recorded))
    b = next((i for i, v in enumerate(mixed) if v), len(mixed))
    end = len(recorded)
    while end > a and not recorded[end - 1]:
        end -= 1
    i, j, gaps = a, b, []
    while i < end and j < len(mixed):
        if recorded[i] == mixed[j]:
            i += 1
            j += 1
        elif not recorded[i]:
            if gaps and gaps[-1][0] + gaps[-1][1] == i:
                gaps[-1][1] += 1
            else:
                gaps.append([i, 1])
            i += 1
        else:
            print("FAIL: the recording differs from the mix %.4f s into the sound (sample %d of the mix)"
                  % ((i - a) / 44100, j - b))
            return 1
    print("sound: %.2f s from the first sound, equal to the mix sample for sample%s"
          % ((i - a) / 44100, "".join("; %d samples of silence inserted after the device's first %d"
                                      % (length, at) for at, length in gaps)))
    late = [gap for gap in gaps if gap[0] > STARTUP_PERIOD]
    if late:
        print("FAIL: the device ran dry once it was playing")
        return 1
    if (j - b) / 44100 < args.at_least:
        print("FAIL: less than %.1f s of the mix was heard" % args.at_least)
        return 1
    return 0


def check_silent(args):
    """No sound at all: not a sample but zero."""
    samples = read_samples(args.wav)
    loud = len(samples) - samples.count(0)
    print("sound: %.2f s recorded, %d bytes not zero" % (len(samples) / 4 / 44100, loud))
    return 1 if loud else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    boot = commands.add_parser("run")
    boot.add_argument("system")
    boot.add_argument("initramfs")
    boot.add_argument("work")
    boot.add_argument("--video", default="console", choices=["console", "board"])
    boot.add_argument("--option", action="append", default=[])
    boot.add_argument("--frames")
    boot.add_argument("--program")
    boot.add_argument("--sound")
    boot.add_argument("--count", nargs=2, metavar=("FRAMES", "PLUGIN"))
    boot.add_argument("--run", type=float, default=0)
    boot.add_argument("--hear", type=float)
    boot.add_argument("--controls")
    boot.add_argument("--quit", type=int)
    boot.add_argument("--wait-end", type=float)
    boot.set_defaults(action=run)
    log = commands.add_parser("log")
    log.add_argument("work")
    log.set_defaults(action=check_log)
    sound = commands.add_parser("sound")
    sound.add_argument("wav")
    sound.add_argument("reference")
    sound.add_argument("--at-least", type=float, default=5)
    sound.set_defaults(action=compare_sound)
    silent = commands.add_parser("silent")
    silent.add_argument("wav")
    silent.set_defaults(action=check_silent)
    args = parser.parse_args()
    try:
        return args.action(args)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1


if __name__ == "__main__":
    sys.exit(main())
