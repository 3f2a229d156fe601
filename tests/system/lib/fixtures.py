#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Writes tiny stand-ins for the data files into a folder: gfx.dat, a 150 x 240 logo that is
magenta (see-through) but for two blocks, and hm.dat, an 8-bit 300 x 300 heightmap with a
grey palette. No music.dat: the programs then run silently."""
import sys

import images

# Where the logo is not see-through; the picture checks look for these.
LOGO_BLOCKS = [
    ((0, 0, 30, 30), (40, 200, 40)),      # inside the sky band
    ((20, 100, 80, 160), (200, 40, 40)),  # below it
]


def logo():
    """The logo as an RGB picture."""
    rows = []
    for y in range(240):
        row = bytearray(b"\xff\x00\xff" * 150)
        for (x0, y0, x1, y1), colour in LOGO_BLOCKS:
            if y0 <= y < y1:
                row[3 * x0:3 * x1] = bytes(colour) * (x1 - x0)
        rows.append(bytes(row))
    return images.Picture(150, 240, 3, rows)


def height_map():
    """The heightmap as a picture of indices into a grey palette."""
    return images.Picture(300, 300, 1, [bytes(((x * 7 + y * 13) ^ (x * y)) & 255 for x in range(300))
                                        for y in range(300)])


if __name__ == "__main__":
    folder = sys.argv[1]
    with open(folder + "/gfx.dat", "wb") as out:
        out.write(images.bmp_bytes(logo()))
    with open(folder + "/hm.dat", "wb") as out:
        out.write(images.bmp_bytes(height_map(), [(i, i, i) for i in range(256)]))
