#!/usr/bin/env python3
"""Checks a screenshot of the intro running full screen with the fixture data files
(fixtures.py): the 320 x 240 picture centred on a larger screen (as SDL shows a mode that the
display lacks), black around it, the sky band's colour where the logo is see-through, the
logo's blocks in place, snowflakes in its lower half and no magenta left. Prints what is wrong and exits 1, or exits 0.

    check_picture.py SHOT.xwd
"""
import sys

import fixtures
import xwd

SKY = (60, 80, 150)
MAGENTA = (255, 0, 255)


def near(colour, wanted, tolerance=10):
    # The screen holds 5-6-5 colours; the screenshot widens them again.
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def problems(shot):
    left, top = (shot.width - 320) // 2, (shot.height - 240) // 2

    def at(x, y):
        return shot.pixel(left + x, top + y)

    found = []
    # Columns 30 to 73 of the sky band: neither logo block nor landscape covers them;
    # a few snowflakes may.
    sky = [(x, y) for x in range(30, 74) for y in range(0, 60)]
    wrong = [p for p in sky if not near(at(*p), SKY)]
    if len(wrong) > len(sky) // 10:
        x, y = wrong[0]
        found.append("sky band: %d of %d pixels are not the sky colour, e.g. (%d, %d) is %s"
                     % (len(wrong), len(sky), x, y, at(x, y)))
    for (x0, y0, x1, y1), colour in fixtures.LOGO_BLOCKS:
        wrong = [(x, y) for x in range(x0, x1) for y in range(y0, y1) if not near(at(x, y), colour)]
        if wrong:
            x, y = wrong[0]
            found.append("logo block %s: (%d, %d) is %s" % (colour, x, y, at(x, y)))
    # Snowflakes are single pixels drawn through the row length of the surface; drawn with
    # a wrong one they all end up in the top rows of the picture or outside it.
    white = sum(at(x, y) == (255, 255, 255) for x in range(320) for y in range(120, 240))
    if white < 10:
        found.append("only %d white pixels (snowflakes) in the lower half of the picture" % white)
    for y in range(240):
        for x in range(320):
            if near(at(x, y), MAGENTA, 30):
                found.append("magenta (the logo's see-through colour) at (%d, %d)" % (x, y))
                break
        else:
            continue
        break
    # Outside the picture nothing is drawn.
    stray = shot.black_outside(left, top, 320, 240)
    if stray:
        found.append("outside the 320 x 240 picture at (%d, %d) on the screen: %s"
                     % (stray[0], stray[1], shot.pixel(*stray)))
    return found


if __name__ == "__main__":
    found = problems(xwd.load(sys.argv[1]))
    print("\n".join(found))
    sys.exit(1 if found else 0)
