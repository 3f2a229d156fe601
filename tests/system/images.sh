#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# tests/system/lib/images.py, which the picture checks, the fixtures and the web page's pictures
# read and write through: what it writes reads back pixel for pixel, palettised only when that
# keeps every colour; bitmaps, icons and screenshots are read from files built here with known
# pixels, row padding and bit order included; 5-6-5 widens as the screens do.
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"
work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")
cd "$work"
PYTHONPATH=$lib_dir python3 - <<'EOF' || fail "images.py (above)"
import struct
import subprocess
import sys
import unittest
import zlib

import images
from images import Picture


def picture(width, height, size, colour):
    """A picture whose pixel (x, y) is colour(x, y)."""
    return Picture(width, height, size, [b"".join(bytes(colour(x, y)) for x in range(width)) for y in range(height)])


def written(name, data):
    with open(name, "wb") as f:
        f.write(data)
    return name


def without_alpha(rgba):
    return Picture(rgba.width, rgba.height, 3, [bytes(b for i, b in enumerate(row) if i % 4 != 3) for row in rgba.rows])


class Png(unittest.TestCase):
    CASES = [  # name, picture, the colour type it is written with
        ("few RGB", picture(33, 7, 3, lambda x, y: (x * 7, y, 200)), 3),
        ("many RGB", picture(40, 9, 3, lambda x, y: (x, y * 20, x * y % 256)), 2),
        ("few RGBA", picture(5, 4, 4, lambda x, y: (x, 9, y, 0 if x == y else 255)), 3),
        ("opaque RGBA", picture(5, 4, 4, lambda x, y: (x, y, 1, 255)), 3),
        ("many RGBA", picture(30, 30, 4, lambda x, y: (x, y, 0, x * 8)), 6),
    ]

    def test_written_pictures_read_back(self):
        for name, original, colour_type in self.CASES:
            with self.subTest(name):
                data = images.png_bytes(original)
                self.assertEqual(data[25], colour_type)
                # A palette gets alpha only when some pixel is not opaque.
                opaque = colour_type == 3 and original.size == 4 and all(
                    a == 255 for row in original.rows for a in row[3::4])
                self.assertEqual(images.read_png(written("a.png", data)), without_alpha(original) if opaque else original)

    def test_filtered_rows_are_refused(self):
        data = images.png_bytes(self.CASES[1][1])
        start = data.index(b"IDAT") + 4
        length, = struct.unpack(">I", data[start - 8:start - 4])
        raw = bytearray(zlib.decompress(data[start:start + length]))
        raw[0] = 1  # the first row's filter
        body = zlib.compress(bytes(raw))
        chunk = struct.pack(">I", len(body)) + b"IDAT" + body + struct.pack(">I", zlib.crc32(b"IDAT" + body))
        with self.assertRaisesRegex(ValueError, "row 0 has a filter"):
            images.read_png(written("f.png", data[:start - 8] + chunk + data[start + length + 4:]))

    def test_ppm_command(self):
        original = self.CASES[1][1]
        out = subprocess.run([sys.executable, images.__file__, "ppm", written("a.png", images.png_bytes(original))],
                             check=True, stdout=subprocess.PIPE).stdout
        self.assertEqual(out, b"P6\n40 9\n255\n" + b"".join(original.rows))
        self.assertEqual(images.read_ppm(written("a.ppm", out)), original)


class Bitmaps(unittest.TestCase):
    def test_24_bits_with_row_padding(self):
        original = picture(5, 3, 3, lambda x, y: (x * 50, y * 100, 7))
        data = images.bmp_bytes(original)
        self.assertEqual(len(data), 54 + 3 * 16)  # 15 bytes a row, padded to 16
        self.assertEqual(data[54:57], bytes((7, 200, 0)))  # bottom row first, blue first
        self.assertEqual(images.read_bmp(written("a.bmp", data)), original)

    def test_8_bits_through_the_palette(self):
        palette = [(i, 255 - i, i // 2) for i in range(256)]
        indices = picture(7, 2, 1, lambda x, y: (x * 30 + y,))
        data = images.bmp_bytes(indices, palette)
        self.assertEqual(images.read_bmp(written("a.bmp", data)),
                         picture(7, 2, 3, lambda x, y: palette[x * 30 + y]))

    def test_top_down_is_refused(self):
        data = bytearray(images.bmp_bytes(picture(2, 2, 3, lambda x, y: (1, 2, 3))))
        data[22:26] = struct.pack("<i", -2)
        with self.assertRaises(ValueError):
            images.read_bmp(written("t.bmp", data))

    def icon(self, bits, width, height, colour, see_through):
        """An icon of one image, bottom-up rows, its AND mask's first bit the leftmost pixel."""
        step, rows, mask = bits // 8, b"", b""
        for y in reversed(range(height)):
            row = b"".join(bytes(colour(x, y)[2::-1] + colour(x, y)[3:4] * (step == 4)) for x in range(width))
            rows += row + bytes(-len(row) % 4)
            bits_row = sum(1 << (31 - x) for x in range(width) if see_through(x, y))
            mask += struct.pack(">I", bits_row)
        info = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, bits, 0, 0, 0, 0, 0, 0)
        entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, bits, len(info + rows + mask), 22)
        return struct.pack("<HHH", 0, 1, 1) + entry + info + rows + mask

    def test_icons_with_their_mask(self):
        colour = lambda x, y: (x * 40, y * 60, 5, 128)
        see_through = lambda x, y: (x + y) % 3 == 0
        for bits, alpha in ((24, 255), (32, 128)):
            with self.subTest(bits=bits):
                read = images.read_ico(written("a.ico", self.icon(bits, 5, 3, colour, see_through)))
                self.assertEqual(read, picture(5, 3, 4, lambda x, y: colour(x, y)[:3] + (
                    0 if see_through(x, y) else alpha,)))


class Colours(unittest.TestCase):
    def test_widen(self):
        for value, bits, wanted, widened in [(0, 5, 8, 0), (31, 5, 8, 255), (16, 5, 8, 132), (1, 5, 8, 8),
                                             (63, 6, 8, 255), (32, 6, 8, 130), (200, 8, 8, 200),
                                             (21, 5, 6, 43), (21, 5, 10, 693), (1, 1, 8, 255)]:
            self.assertEqual(images.widen(value, bits, wanted), widened, (value, bits, wanted))

    def test_565_keeps_the_top_bits(self):
        self.assertEqual(images.word565((255, 255, 255)), 0xFFFF)
        self.assertEqual(images.rgb565(0xF800), (255, 0, 0))
        self.assertEqual(images.rgb565(0x07E0), (0, 255, 0))
        for colour in [(60, 80, 150), (7, 3, 7), (8, 4, 8), (254, 129, 1)]:
            widened = images.rgb565(images.word565(colour))
            self.assertEqual(images.word565(widened), images.word565(colour))
            self.assertEqual(images.rgb565(images.word565(widened)), widened)

    def test_screenshots(self):
        """A 16-bit little-endian and a 32-bit big-endian dump of the same 4 x 3 screen."""
        words = [0, 0, 0, 0, 0, 0xF800, 0x07E0, 0, 0, 0x001F, 0x8410, 0]
        for bits, order, masks, value in [
                (16, 0, (0xF800, 0x07E0, 0x001F), lambda w: w.to_bytes(2, "little")),
                (32, 1, (0xFF0000, 0xFF00, 0xFF), lambda w: bytes((0,) + images.rgb565(w)))]:
            with self.subTest(bits=bits):
                fields = [0] * 25
                fields[0], fields[4], fields[5], fields[7], fields[11], fields[12] = 104, 4, 3, order, bits, 4 * bits // 8
                fields[14:17] = masks
                shot = images.Screenshot(struct.pack(">25I", *fields) + b"xwd\0" + b"".join(map(value, words)))
                self.assertEqual([shot.pixel(x, y) for y in range(3) for x in range(4)], list(map(images.rgb565, words)))
                self.assertIsNone(shot.black_outside(1, 1, 2, 2))
                self.assertEqual(shot.black_outside(1, 1, 1, 2), (2, 1))


unittest.main(argv=["images"], verbosity=1)
EOF
