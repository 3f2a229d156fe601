#!/usr/bin/env python3
"""Writes a plain 32 x 32, 24-bit icon to the given path: a stand-in for windows/demo.ico
in builds of a tree that does not have it yet."""
import struct
import sys

size = 32
pixels = b"".join(bytes((150, 80, 60)) if (x // 8 + y // 8) % 2 else bytes((255, 255, 255))
                  for y in range(size) for x in range(size))
mask = bytes(size * 4)  # every pixel opaque
image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, len(pixels) + len(mask), 0, 0, 0, 0)
image += pixels + mask
with open(sys.argv[1], "wb") as out:
    out.write(struct.pack("<HHH", 0, 1, 1))
    out.write(struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), 6 + 16))
    out.write(image)
