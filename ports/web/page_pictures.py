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
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "system", "lib"))
import images  # noqa: E402


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    frame_path, icon_path, out = sys.argv[1:]
    frame, icon = images.read_png(frame_path), images.read_ico(icon_path)
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "poster.png"), images.png_bytes(frame))
    write(os.path.join(out, "preview.png"), images.png_bytes(images.scaled(frame, 4)))
    write(os.path.join(out, "favicon.ico"), open(icon_path, "rb").read())
    write(os.path.join(out, "icon-192.png"), images.png_bytes(images.scaled(icon, 6)))


if __name__ == "__main__":
    main()
