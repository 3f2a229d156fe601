#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Checks a screenshot of the intro running full screen: the composition of its layers.

    check_picture.py SHOT.xwd [SCALE [LOGO.bmp]]

The intro's 320 x 240 picture is expected centred on the screen, each of its pixels a
SCALE x SCALE block (default 1), black around it. SCALE "fill" expects it as large as the
screen holds at 4:3, scaled nearest-neighbour: screen pixel i shows picture pixel
floor((i + 1/2) / scale), so with a fractional scale the blocks are of the two whole sizes
around it, and each screen pixel has exactly one picture pixel's colour. Where i + 1/2
falls right on a boundary, either neighbour may show. LOGO.bmp is the gfx.dat the intro ran
with (default: the fixture logo of fixtures.py). Colours are compared as 5-6-5 values, the
intro's own colour depth: the top bits of each 8-bit channel recover them whichever way
the screen widened them. Prints what is wrong and exits 1, or exits 0.

problems() takes any shot with width, height, pixel(x, y) and black_outside(); a raw frame
of the program serves as well as a screenshot.
"""
import fractions
import sys

import fixtures
import images

# Colours as 5-6-5 words.
SKY = images.word565((60, 80, 150))
BLACK = 0
WHITE = images.word565((255, 255, 255))
# The scroller's 26 row colours, top to bottom.
SCROLLER = {images.word565((78 + 7 * k, 158 + 2 * k, 158 + 2 * k)) for k in range(26)}
MAGENTA = (255, 0, 255)
LOGO_WIDTH, LOGO_HEIGHT = 150, 240
# The landscape starts at column 74: left of it, rows 0..59 hold only the sky (and snow).
LANDSCAPE_LEFT = 74
# Peaks can hide most of the sky band for a while; at least this many of its pixels show
# the sky in most frames.
MIN_SKY = 1000


def near(colour, wanted, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def nearest(count, size):
    """For each of `size` screen pixels, the picture pixels (of `count`) it may show: the one
    its centre falls in, and on a boundary the one before as well."""
    shown = []
    for i in range(size):
        source, rest = divmod((2 * i + 1) * count, 2 * size)
        shown.append((source,) if rest else (source, source - 1))
    return shown


def ragged_rows(shot, left, top, columns, rows, centre):
    """The screen rows of the picture that are not made of flat blocks of its pixels (the
    pixel at each block's centre), as columns and rows (nearest()) map them."""
    size, width = shot.bytes, len(columns) * shot.bytes

    def cell(x, y):
        at = (top + centre[1][y]) * shot.stride + (left + centre[0][x]) * size
        return shot.data[at:at + size]

    lines = [[cell(xs[0], y) for xs in columns] for y in range(240)]
    ties = [i for i, xs in enumerate(columns) if len(xs) > 1]
    ragged = 0
    for sy, ys in enumerate(rows):
        start = (top + sy) * shot.stride + left * size
        shown = shot.data[start:start + width]
        flat = False
        for y in ys:
            wanted = list(lines[y])
            for i in ties:
                if shown[i * size:(i + 1) * size] == cell(columns[i][1], y):
                    wanted[i] = cell(columns[i][1], y)
            flat = flat or b"".join(wanted) == shown
        ragged += not flat
    return ragged


def problems(shot, logo=None, scale=1):
    logo = logo or images.pixels(fixtures.logo())
    if scale == "fill":
        scale = min(fractions.Fraction(shot.width, 320), fractions.Fraction(shot.height, 240))
    width, height = int(320 * scale), int(240 * scale)
    left, top = (shot.width - width) // 2, (shot.height - height) // 2
    if left < 0 or top < 0:
        return ["a %d x %d screen cannot hold the picture at %s x %s blocks" % (shot.width, shot.height, scale, scale)]
    found = []
    columns, rows = nearest(320, width), nearest(240, height)
    # Each block's middle pixel, well away from the boundaries.
    centre = [[int((x + fractions.Fraction(1, 2)) * scale) for x in range(n)] for n in (320, 240)]
    if scale > 1:
        ragged = ragged_rows(shot, left, top, columns, rows, centre)
        if ragged:
            found.append("%d screen rows of the picture are not flat blocks of %s x %s pixels" % (ragged, scale, scale))

    def screen(x, y):
        return shot.pixel(left + centre[0][x], top + centre[1][y])

    shown = [[screen(x, y) for x in range(320)] for y in range(240)]
    picture = [[images.word565(c) for c in row] for row in shown]

    def area(x0, x1, y0, y1):
        return [picture[y][x] for y in range(y0, y1) for x in range(x0, x1)]

    # The logo: opaque pixels exactly in place; see-through ones show what lies beneath,
    # which from column 74 on is always painted (sky, landscape or snow).
    wrong, unpainted, see_through = [], 0, set()
    for y in range(LOGO_HEIGHT):
        for x in range(LOGO_WIDTH):
            if logo[y][x] == MAGENTA:
                see_through.add((x, y))
                unpainted += x >= LANDSCAPE_LEFT and picture[y][x] == BLACK
            elif picture[y][x] != images.word565(logo[y][x]):
                wrong.append((x, y))
    if wrong:
        x, y = wrong[0]
        found.append("%d opaque logo pixels differ from the logo, e.g. (%d, %d) is %s, not %s"
                     % (len(wrong), x, y, shown[y][x], logo[y][x]))
    if unpainted:
        found.append("%d unpainted pixels under the logo's key colour from column %d on" % (unpainted, LANDSCAPE_LEFT))
    magenta = [(x, y) for y in range(240) for x in range(320) if near(shown[y][x], MAGENTA, 30)]
    if magenta:
        found.append("magenta (the logo's see-through colour) at (%d, %d)" % magenta[0])

    # The sky band: left of the landscape only snowflakes may cover it; further right peaks
    # may hide much of it.
    clear = [(x, y) for y in range(60) for x in range(LANDSCAPE_LEFT) if (x, y) in see_through]
    not_sky = [(x, y) for x, y in clear if picture[y][x] != SKY]
    if len(not_sky) > len(clear) // 10:
        x, y = not_sky[0]
        found.append("sky band: %d of %d pixels left of the landscape are not the sky colour, e.g. (%d, %d) is %s"
                     % (len(not_sky), len(clear), x, y, shown[y][x]))
    band = [picture[y][x] for y in range(60) for x in range(320) if x >= LOGO_WIDTH or (x, y) in see_through]
    sky = band.count(SKY)
    if sky < MIN_SKY:
        found.append("only %d sky-coloured pixels in rows 0..59 (want %d)" % (sky, MIN_SKY))
    if area(LANDSCAPE_LEFT, 320, 60, 240).count(SKY):
        found.append("sky colour below row 59")

    landscape = area(LOGO_WIDTH, 320, 60, 196)
    if landscape.count(BLACK) or len(set(landscape)) < 8:
        found.append("no landscape in rows 60..195: %d black pixels, %d colours"
                     % (landscape.count(BLACK), len(set(landscape))))

    strip = [c for c in area(LOGO_WIDTH, 320, 196, 230) if c in SCROLLER]
    if len(strip) < 100 or len(set(strip)) < 8:
        found.append("no scroller text in rows 196..229: %d pixels of %d of its colours" % (len(strip), len(set(strip))))
    stray = sum(c in SCROLLER for c in area(LOGO_WIDTH, 320, 60, 196) + area(LOGO_WIDTH, 320, 230, 240))
    if stray:
        found.append("%d scroller-coloured pixels outside rows 196..229" % stray)

    # Snowflakes are single pixels drawn through the row length of the surface; drawn with
    # a wrong one they all end up in the top rows of the picture or outside it.
    white = sum(c == WHITE for c in area(0, 320, 120, 240))
    if white < 10:
        found.append("only %d white pixels (snowflakes) in the lower half of the picture" % white)

    # Outside the picture nothing is drawn.
    stray = shot.black_outside(left, top, width, height)
    if stray:
        found.append("outside the picture at (%d, %d) on the screen: %s" % (stray[0], stray[1], shot.pixel(*stray)))
    return found


if __name__ == "__main__":
    scale = sys.argv[2] if len(sys.argv) > 2 else "1"
    scale = scale if scale == "fill" else int(scale)
    logo = images.pixels(images.read_bmp(sys.argv[3])) if len(sys.argv) > 3 else None
    found = problems(images.read_xwd(sys.argv[1]), logo, scale)
    print("\n".join(found))
    sys.exit(1 if found else 0)
