# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""check_icons.py ICO PNG SCALE: the PNG is the icon's first image, transparency included,
with every pixel a SCALE x SCALE block. Says what differs and exits 1 otherwise."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "tests", "system", "lib"))
import images  # noqa: E402


def main():
    icon_path, png_path, scale = sys.argv[1], sys.argv[2], int(sys.argv[3])
    icon, picture = images.read_ico(icon_path), images.read_png(png_path)
    size = (icon.width * scale, icon.height * scale)
    if (picture.width, picture.height) != size:
        sys.exit("%s is %d x %d, not %d x %d" % (png_path, picture.width, picture.height, *size))
    wanted = images.pixels(icon)
    for y, row in enumerate(images.pixels(picture)):
        for x, pixel in enumerate(row):
            if pixel != wanted[y // scale][x // scale]:
                sys.exit("%s: pixel (%d, %d) is %s, the icon's (%d, %d) %s" % (
                    png_path, x, y, pixel, x // scale, y // scale, wanted[y // scale][x // scale]))


main()
