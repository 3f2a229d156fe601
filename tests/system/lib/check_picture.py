#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Checks a screenshot of the intro running full screen: the composition of its layers.

    check_picture.py SHOT.xwd [SCALE [LOGO.bmp]]

The intro's 320 x 240 picture is expected centred on the screen, each of its pixels a
SCALE x SCALE block (default 1), black around it. LOGO.bmp is the gfx.dat the intro ran
with (default: the fixture logo of fixtures.py). Colours are compared as 5-6-5 values, the
intro's own colour depth: the top bits of each 8-bit channel recover them whichever way
the screen widened them. Prints what is wrong and exits 1, or exits 0.

problems() takes any shot with width, height, pixel(x, y) and black_outside(); a raw frame
of the program serves as well as a screenshot.
"""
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


def ragged_rows(shot, left, top, scale):
    """The screen rows of the picture that are not made of flat SCALE-wide blocks, or whose
    block rows differ from one another."""
    size, ragged = shot.bytes, 0
    for y in range(240):
        first = (top + y * scale) * shot.stride + left * size
        row = shot.data[first:first + 320 * scale * size]
        blocks = b"".join(row[scale * size * x:scale * size * x + size] * scale for x in range(320))
        for line in range(top + y * scale, top + (y + 1) * scale):
            start = line * shot.stride + left * size
            ragged += shot.data[start:start + len(blocks)] != blocks
    return ragged


def problems(shot, logo=None, scale=1):
    logo = logo or images.pixels(fixtures.logo())
    left, top = (shot.width - 320 * scale) // 2, (shot.height - 240 * scale) // 2
    if left < 0 or top < 0:
        return ["a %d x %d screen cannot hold the picture at %d x %d blocks" % (shot.width, shot.height, scale, scale)]
    found = []
    if scale > 1:
        ragged = ragged_rows(shot, left, top, scale)
        if ragged:
            found.append("%d screen rows of the picture are not flat %d x %d blocks" % (ragged, scale, scale))

    def screen(x, y):
        return shot.pixel(left + x * scale + scale // 2, top + y * scale + scale // 2)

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
    stray = shot.black_outside(left, top, 320 * scale, 240 * scale)
    if stray:
        found.append("outside the picture at (%d, %d) on the screen: %s" % (stray[0], stray[1], shot.pixel(*stray)))
    return found


if __name__ == "__main__":
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    logo = images.pixels(images.read_bmp(sys.argv[3])) if len(sys.argv) > 3 else None
    found = problems(images.read_xwd(sys.argv[1]), logo, scale)
    print("\n".join(found))
    sys.exit(1 if found else 0)
