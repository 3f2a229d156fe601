#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Writes tiny stand-ins for the data files into a folder: gfx.dat, a 150 x 240 logo that is
magenta (see-through) but for two blocks, and hm.dat, an 8-bit 300 x 300 heightmap with a
grey palette. No music.dat: the programs then run silently."""
import sys

import bmp

# Where the logo is not see-through; the picture checks look for these.
LOGO_BLOCKS = [
    ((0, 0, 30, 30), (40, 200, 40)),      # inside the sky band
    ((20, 100, 80, 160), (200, 40, 40)),  # below it
]


def logo():
    rows = []
    for y in reversed(range(240)):
        row = bytearray()
        for x in range(150):
            colour = (255, 0, 255)
            for (x0, y0, x1, y1), block in LOGO_BLOCKS:
                if x0 <= x < x1 and y0 <= y < y1:
                    colour = block
            row += bytes((colour[2], colour[1], colour[0]))
        row += b"\0" * (-len(row) % 4)
        rows.append(bytes(row))
    return bmp.write(150, 240, 24, rows)


def height_map():
    palette = b"".join(bytes((i, i, i, 0)) for i in range(256))
    rows = [bytes(((x * 7 + y * 13) ^ (x * y)) & 255 for x in range(300)) for y in reversed(range(300))]
    return bmp.write(300, 300, 8, rows, palette)


if __name__ == "__main__":
    folder = sys.argv[1]
    with open(folder + "/gfx.dat", "wb") as out:
        out.write(logo())
    with open(folder + "/hm.dat", "wb") as out:
        out.write(height_map())
