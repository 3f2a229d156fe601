# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Windows bitmaps (BMP) for the system tests: writing the fixture data files and reading
the logo back for the picture checks (uncompressed, bottom-up, 8 bits palettised or 24
bits, as our files are)."""
import struct


def write(width, height, bits, rows, palette=b""):
    """The file's bytes. rows: bottom-up list of bytes, each already padded to 4 bytes."""
    pixels = b"".join(rows)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    return header + info + palette + pixels


def read(path):
    """(width, height, pixels): pixels[y][x] is (red, green, blue), row 0 at the top."""
    with open(path, "rb") as f:
        data = f.read()
    offset, info_size, width, height, _, bits, compression, _, _, _, colours = \
        struct.unpack("<10xI3IHHI3II", data[:50])
    if data[:2] != b"BM" or info_size < 40 or compression != 0 or bits not in (8, 24) or height <= 0:
        raise SystemExit("%s: bmp.py reads uncompressed bottom-up 8- and 24-bit bitmaps only" % path)
    palette = []
    if bits == 8:
        start = 14 + info_size
        palette = [tuple(data[start + 4 * i:start + 4 * i + 3][::-1]) for i in range(colours or 256)]
    stride = (width * bits // 8 + 3) & ~3
    pixels = []
    for y in range(height):
        row = data[offset + (height - 1 - y) * stride:]
        if bits == 8:
            pixels.append([palette[row[x]] for x in range(width)])
        else:
            pixels.append([tuple(row[3 * x:3 * x + 3][::-1]) for x in range(width)])
    return width, height, pixels
