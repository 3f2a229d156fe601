#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Reads a screenshot in X's window dump format (xwd) of a TrueColor screen.

    xwd.py SHOT.xwd png OUT.png         writes it as a PNG (for a person to look at)
    xwd.py SHOT.xwd pixel X Y           prints the pixel's red, green and blue
    xwd.py SHOT.xwd drawn               prints the percentage of pixels that are not black
                                        in the 320 x 240 middle of the screen
"""
import struct
import sys
import zlib


class Shot:
    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, self.stride = fields[7], fields[11], fields[12]
        self.masks = fields[14:17]
        colours = fields[19]
        if bits_per_pixel not in (16, 24, 32):
            raise SystemExit("xwd.py reads 16-, 24- and 32-bit pixels only, not %d" % bits_per_pixel)
        self.bytes = bits_per_pixel // 8
        self.order = "<" if byte_order == 0 else ">"
        self.data = data[header_size + colours * 12:]

    def pixel(self, x, y):
        at = y * self.stride + x * self.bytes
        value = int.from_bytes(self.data[at:at + self.bytes], "little" if self.order == "<" else "big")
        rgb = []
        for mask in self.masks:
            shift = (mask & -mask).bit_length() - 1
            top = mask >> shift
            rgb.append(((value & mask) >> shift) * 255 // top)
        return tuple(rgb)

    def black_outside(self, left, top, width, height):
        """The first pixel outside the rectangle that is not black, or None."""
        for y in range(self.height):
            row = self.data[y * self.stride:y * self.stride + self.width * self.bytes]
            if top <= y < top + height:
                parts = [(0, left), (left + width, self.width)]
            else:
                parts = [(0, self.width)]
            for x0, x1 in parts:
                part = row[x0 * self.bytes:x1 * self.bytes]
                if part.count(0) != len(part):
                    x = x0 + next(i for i, b in enumerate(part) if b) // self.bytes
                    return x, y
        return None

    def png(self):
        rows = b"".join(b"\0" + bytes(c for x in range(self.width) for c in self.pixel(x, y))
                        for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
        return (b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def load(path):
    with open(path, "rb") as f:
        return Shot(f.read())


if __name__ == "__main__":
    shot = load(sys.argv[1])
    if sys.argv[2] == "png":
        with open(sys.argv[3], "wb") as out:
            out.write(shot.png())
    elif sys.argv[2] == "pixel":
        print(*shot.pixel(int(sys.argv[3]), int(sys.argv[4])))
    elif sys.argv[2] == "drawn":
        left, top = (shot.width - 320) // 2, (shot.height - 240) // 2
        lit = sum(shot.pixel(left + x, top + y) != (0, 0, 0) for x in range(320) for y in range(240))
        print(lit * 100 // (320 * 240))
