#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""The web page's pictures, from the intro's own frame and the program's icon:

    python3 ports/web/page_pictures.py FRAME_PNG ICON OUT_FOLDER

FRAME_PNG is a frame as tools/render_frames writes it (320 x 240, 8-bit RGB, unfiltered rows);
ICON is ports/windows/demo.ico (32 x 32, 24-bit with its see-through mask). Writes into
OUT_FOLDER:
  poster.png     the frame as it is, shown on the canvas before the start
  preview.png    the frame with every pixel a 4 x 4 block (1280 x 960), for shared links
  favicon.ico    the icon as it is
  icon-192.png   the icon with every pixel a 6 x 6 block, its mask as transparency
Every pixel is kept exactly: the PNG files are compressed (zlib, level 9) and palettised when
there are at most 256 colours, as in a frame of the intro and in the icon.
"""
import os
import struct
import sys
import zlib


def read_png_rgb(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB PNG without row filters."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(path + ": not a PNG file")
    at, compressed, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour, body[12]) != (8, 2, 0):
                sys.exit(path + ": not 8-bit RGB without interlacing")
        elif kind == b"IDAT":
            compressed += body
        at += 12 + length
    raw, stride = zlib.decompress(compressed), 1 + 3 * width
    rows = []
    for y in range(height):
        if raw[y * stride] != 0:
            sys.exit(path + ": a row with a filter")
        rows.append(raw[y * stride + 1:(y + 1) * stride])
    return width, height, rows


def read_icon_rgba(path):
    """(width, height, rows of RGBA bytes) of a one-image 24-bit ICO with its AND mask."""
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    offset = struct.unpack("<I", data[18:22])[0]
    width, double_height, _, bits = struct.unpack("<iiHH", data[offset + 4:offset + 16])
    if (reserved, kind, count, bits) != (0, 1, 1, 24):
        sys.exit(path + ": not an icon of one 24-bit image")
    height = double_height // 2
    colours = offset + struct.unpack("<I", data[offset:offset + 4])[0]
    colour_stride, mask_stride = (width * 3 + 3) & ~3, (width + 31) // 32 * 4
    mask = colours + colour_stride * height
    rows = []
    for y in range(height):  # bottom row first in the file
        colour_row = data[colours + (height - 1 - y) * colour_stride:][:colour_stride]
        mask_row = data[mask + (height - 1 - y) * mask_stride:][:mask_stride]
        row = bytearray()
        for x in range(width):
            blue, green, red = colour_row[3 * x:3 * x + 3]
            see_through = mask_row[x // 8] >> (7 - x % 8) & 1
            row += bytes((red, green, blue, 0 if see_through else 255))
        rows.append(bytes(row))
    return width, height, rows


def scaled(rows, size, factor):
    """Rows of pixels of `size` bytes with every pixel a factor x factor block."""
    out = []
    for row in rows:
        wide = b"".join(row[i:i + size] * factor for i in range(0, len(row), size))
        out.extend([wide] * factor)
    return out


def encode_png(width, height, rows, size):
    """PNG bytes of rows of RGB (size 3) or RGBA (size 4) pixels: palettised, with the
    palette's alpha when there is any, if there are at most 256 colours."""
    colours = {}
    for row in rows:
        for i in range(0, len(row), size):
            colours.setdefault(row[i:i + size], len(colours))
    if len(colours) <= 256:
        header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
        chunks = [(b"PLTE", b"".join(colour[:3] for colour in colours))]
        if size == 4 and any(colour[3] != 255 for colour in colours):
            chunks.append((b"tRNS", bytes(colour[3] for colour in colours)))
        pixels = b"".join(b"\0" + bytes(colours[row[i:i + size]] for i in range(0, len(row), size))
                          for row in rows)
    else:
        header = struct.pack(">IIBBBBB", width, height, 8, 2 if size == 3 else 6, 0, 0, 0)
        chunks = []
        pixels = b"".join(b"\0" + row for row in rows)
    chunks = [(b"IHDR", header)] + chunks + [(b"IDAT", zlib.compress(pixels, 9)), (b"IEND", b"")]
    return b"\x89PNG\r\n\x1a\n" + b"".join(
        struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        for kind, body in chunks)


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    frame_path, icon_path, out = sys.argv[1:]
    width, height, frame = read_png_rgb(frame_path)
    icon_width, icon_height, icon = read_icon_rgba(icon_path)
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "poster.png"), encode_png(width, height, frame, 3))
    write(os.path.join(out, "preview.png"), encode_png(width * 4, height * 4, scaled(frame, 3, 4), 3))
    write(os.path.join(out, "favicon.ico"), open(icon_path, "rb").read())
    write(os.path.join(out, "icon-192.png"),
                     encode_png(icon_width * 6, icon_height * 6, scaled(icon, 4, 6), 4))


if __name__ == "__main__":
    main()
