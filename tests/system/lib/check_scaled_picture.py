#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Checks a screenshot of the intro's full screen scaled up on a larger screen against the
frame the program drew, as the test probe dumped it (320 x 240 little-endian 5-6-5 words):
the picture centred on the screen, each frame pixel a SCALE x SCALE block of exactly its
colour, black all around; then the frame itself must show the intro (check_picture.py).
Prints what is wrong and exits 1, or exits 0.

    check_scaled_picture.py SHOT.xwd FRAME.raw SCALE

A 16-bit screen holds the 5-6-5 words as they are; a wider one holds each channel widened
by repeating its top bits (5 bits abcde become abcdeabc), as GDI converts them.
"""
import struct
import sys

import check_picture
import images

WIDTH, HEIGHT = 320, 240


def screen_value(word, masks):
    """The screen's pixel value for a 5-6-5 word, given the screen's channel masks."""
    value = 0
    for (shift, bits), mask in zip(images.FIELDS_565, masks):
        channel = (word >> shift) & ((1 << bits) - 1)
        target_shift = (mask & -mask).bit_length() - 1
        target_bits = bin(mask).count("1")
        if target_bits < bits:
            raise SystemExit("cannot compare with a screen of %d-bit channels" % target_bits)
        value |= images.widen(channel, bits, target_bits) << target_shift
    return value


class Frame:
    """The dumped frame, read as check_picture.py reads a screenshot of a 320 x 240 screen."""

    def __init__(self, words):
        self.width, self.height, self.words = WIDTH, HEIGHT, words

    def pixel(self, x, y):
        return images.rgb565(self.words[y * WIDTH + x])

    def black_outside(self, left, top, width, height):
        return None


def problems(shot, words, scale):
    found = []
    left, top = (shot.width - WIDTH * scale) // 2, (shot.height - HEIGHT * scale) // 2
    if left < 0 or top < 0:
        return ["a %d x %d screen cannot hold the picture at %d x %d blocks" % (shot.width, shot.height, scale, scale)]
    order = shot.byteorder
    pixel_bytes = {}

    def encoded(word):
        if word not in pixel_bytes:
            pixel_bytes[word] = screen_value(word, shot.masks).to_bytes(shot.bytes, order)
        return pixel_bytes[word]

    black = bytes(shot.width * shot.bytes)
    bad_rows = 0
    for y in range(shot.height):
        row = shot.data[y * shot.stride:y * shot.stride + shot.width * shot.bytes]
        line = (y - top) // scale
        if not 0 <= y - top < HEIGHT * scale:
            wanted = black
        else:
            picture = b"".join(encoded(w) * scale for w in words[line * WIDTH:(line + 1) * WIDTH])
            wanted = black[:left * shot.bytes] + picture + black[:(shot.width - left - WIDTH * scale) * shot.bytes]
        if row != wanted:
            bad_rows += 1
            if bad_rows == 1:
                size = shot.bytes
                x = next(i for i in range(shot.width) if row[i * size:(i + 1) * size] != wanted[i * size:(i + 1) * size])
                inside = 0 <= x - left < WIDTH * scale and 0 <= y - top < HEIGHT * scale
                found.append("screen pixel (%d, %d) is 0x%s, wanted 0x%s (%s)" % (
                    x, y, row[x * size:(x + 1) * size][::-1 if order == "little" else 1].hex(),
                    wanted[x * size:(x + 1) * size][::-1 if order == "little" else 1].hex(),
                    "frame pixel (%d, %d)" % ((x - left) // scale, line) if inside else "black bar"))
    if bad_rows:
        found.append("%d of %d screen rows differ from the frame's %d x %d blocks inside black bars"
                     % (bad_rows, shot.height, scale, scale))
    found += check_picture.problems(Frame(words))
    return found


if __name__ == "__main__":
    with open(sys.argv[2], "rb") as f:
        raw = f.read()
    if len(raw) != WIDTH * HEIGHT * 2:
        raise SystemExit("%s is not a 320 x 240 frame of 16-bit words" % sys.argv[2])
    found = problems(images.read_xwd(sys.argv[1]), struct.unpack("<%dH" % (WIDTH * HEIGHT), raw), int(sys.argv[3]))
    print("\n".join(found))
    sys.exit(1 if found else 0)
