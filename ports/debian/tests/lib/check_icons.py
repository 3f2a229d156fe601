# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""check_icons.py ICO PNG SCALE: the PNG is the icon's first image, transparency included,
with every pixel a SCALE x SCALE block. Says what differs and exits 1 otherwise."""
import struct
import sys
import zlib


def ico_pixels(data):
    """RGBA rows of the first image of a 24- or 32-bit icon."""
    offset = struct.unpack_from("<I", data, 6 + 12)[0]
    width, height2, _, bits = struct.unpack_from("<iiHH", data, offset + 4)
    height, step = height2 // 2, bits // 8
    stride, mask_stride = (width * step + 3) & ~3, (width + 31) // 32 * 4
    colours = offset + 40
    mask = colours + stride * height
    rows = []
    for y in range(height):
        row, stored = [], height - 1 - y
        for x in range(width):
            b, g, r = data[colours + stored * stride + x * step:][:3]
            clear = data[mask + stored * mask_stride + x // 8] & (0x80 >> (x % 8))
            alpha = 0 if clear else (data[colours + stored * stride + x * step + 3] if step == 4 else 255)
            row.append((r, g, b, alpha))
        rows.append(row)
    return rows


def png_pixels(data):
    """RGBA rows of an 8-bit RGBA PNG with unfiltered rows, as tools/formats/png.h writes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), "not 8-bit RGBA without interlacing"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows = zlib.decompress(idat), width * 4, []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        assert line[0] == 0, "row %d has filter %d; only unfiltered rows are read here" % (y, line[0])
        rows.append([tuple(line[1 + x * 4:5 + x * 4]) for x in range(width)])
    return rows


def main():
    icon = ico_pixels(open(sys.argv[1], "rb").read())
    picture = png_pixels(open(sys.argv[2], "rb").read())
    scale = int(sys.argv[3])
    size = (len(icon[0]) * scale, len(icon) * scale)
    if (len(picture[0]), len(picture)) != size:
        sys.exit("%s is %d x %d, not %d x %d" % (sys.argv[2], len(picture[0]), len(picture), *size))
    for y, row in enumerate(picture):
        for x, pixel in enumerate(row):
            if pixel != icon[y // scale][x // scale]:
                sys.exit("%s: pixel (%d, %d) is %s, the icon's (%d, %d) %s" % (
                    sys.argv[2], x, y, pixel, x // scale, y // scale, icon[y // scale][x // scale]))


main()
