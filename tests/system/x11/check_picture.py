"""Checks one screenshot of the running intro: the composition of its layers.

Usage: check_picture.py SCREEN.rgb WIDTH HEIGHT SCALE LOGO.rgb

SCREEN.rgb is the whole X screen and LOGO.rgb the logo bitmap (gfx.dat), both as packed
8-bit RGB. The intro's 320 x 240 picture is expected centred on the screen, each of its
pixels a SCALE x SCALE block (SCALE 1: the picture is the screen). Colours are compared as
5-6-5 values, the intro's own colour depth; the top bits of each 8-bit channel recover
them whichever way the screen widened them. Prints what fails and exits 1, or exits 0.
"""
import sys

SKY = (60 >> 3, 80 >> 2, 150 >> 3)
BLACK = (0, 0, 0)
MAGENTA = (255, 0, 255)
# The scroller's 26 row colours, top to bottom.
SCROLLER = {((78 + 7 * k) >> 3, (158 + 2 * k) >> 2, (158 + 2 * k) >> 3) for k in range(26)}
LOGO_WIDTH, LOGO_HEIGHT = 150, 240
# Peaks can hide most of the sky band for a while; at least this many of its pixels show
# the sky in most frames.
MIN_SKY = 1000


def to565(rgb):
    return (rgb[0] >> 3, rgb[1] >> 2, rgb[2] >> 3)


def main(screen_path, width, height, scale, logo_path):
    width, height, scale = int(width), int(height), int(scale)
    screen = open(screen_path, 'rb').read()
    logo = open(logo_path, 'rb').read()
    if len(screen) != width * height * 3 or len(logo) != LOGO_WIDTH * LOGO_HEIGHT * 3:
        return ['unexpected image sizes']
    left, top = (width - 320 * scale) // 2, (height - 240 * scale) // 2
    problems = []

    if scale > 1:
        # Crisp scaling: every picture pixel is one flat block.
        ragged = 0
        for y in range(240):
            first = top + y * scale
            row = screen[3 * (first * width + left):3 * (first * width + left + 320 * scale)]
            blocks = b''.join(row[3 * scale * x:3 * scale * x + 3] * scale for x in range(320))
            for line in range(first, first + scale):
                start = 3 * (line * width + left)
                ragged += screen[start:start + len(blocks)] != blocks
        if ragged:
            problems.append('%d screen rows of the picture are not flat %d x %d blocks' % (ragged, scale, scale))

    def pixel(x, y):
        i = 3 * ((top + y * scale + scale // 2) * width + left + x * scale + scale // 2)
        return to565(screen[i:i + 3])

    picture = [[pixel(x, y) for x in range(320)] for y in range(240)]

    def area(x0, x1, y0, y1):
        return [picture[y][x] for y in range(y0, y1) for x in range(x0, x1)]

    # The logo: opaque pixels exactly in place; see-through ones show what lies beneath,
    # which from column 74 on is always painted (sky, landscape or snow).
    wrong = shown_magenta = unpainted = 0
    see_through = set()
    for y in range(LOGO_HEIGHT):
        for x in range(LOGO_WIDTH):
            i = 3 * (y * LOGO_WIDTH + x)
            colour = tuple(logo[i:i + 3])
            if colour == MAGENTA:
                see_through.add((x, y))
                shown_magenta += picture[y][x] == to565(MAGENTA)
                unpainted += x >= 74 and picture[y][x] == BLACK
            else:
                wrong += picture[y][x] != to565(colour)
    if wrong:
        problems.append('%d opaque logo pixels differ from gfx.dat' % wrong)
    if shown_magenta or unpainted:
        problems.append('the logo is not see-through: %d magenta and %d unpainted pixels under its key colour'
                        % (shown_magenta, unpainted))

    band = [picture[y][x] for y in range(60) for x in range(320) if x >= LOGO_WIDTH or (x, y) in see_through]
    sky = band.count(SKY)
    if sky < MIN_SKY:
        problems.append('only %d sky-coloured pixels in rows 0..59 (want %d)' % (sky, MIN_SKY))
    if area(74, 320, 60, 240).count(SKY):
        problems.append('sky colour below row 59')

    landscape = area(150, 320, 60, 196)
    if landscape.count(BLACK) or len(set(landscape)) < 8:
        problems.append('no landscape in rows 60..195: %d black pixels, %d colours'
                        % (landscape.count(BLACK), len(set(landscape))))

    strip = [c for c in area(150, 320, 196, 230) if c in SCROLLER]
    if len(strip) < 100 or len(set(strip)) < 8:
        problems.append('no scroller text in rows 196..229: %d pixels of %d of its colours'
                        % (len(strip), len(set(strip))))
    stray = sum(c in SCROLLER for c in area(150, 320, 60, 196) + area(150, 320, 230, 240))
    if stray:
        problems.append('%d scroller-coloured pixels outside rows 196..229' % stray)
    return problems


if __name__ == '__main__':
    found = main(*sys.argv[1:])
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)
