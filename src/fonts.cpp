// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The bitmap fonts and text drawing; the glyph tables are generated from the pictures in tools/fonts/.
#include "fonts.h"

#include "screen.h"

const unsigned char font1[256][16] = {
#include "font1_glyphs.inc"
};

const unsigned char font2[256][16] = {
#include "font2_glyphs.inc"
};

static void drawText(int x, int y, const char* text, Font font, int colour, int rowHeight)
{
    for (int i = 0; text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        for (int j = 0; j < 15 * rowHeight; ++j) {
            const unsigned char bits = font[c][j / rowHeight];
            for (int n = 1; n <= 7; ++n)
                if ((bits >> n) & 1)
                    putPixel(x + 8 * i + (8 - n), y + j, static_cast<unsigned int>(colour));
        }
    }
}

void putText(int x, int y, const char* text, Font font, int colour)
{
    drawText(x, y, text, font, colour, 1);
}

void putLargeText(int x, int y, const char* text, Font font, int colour)
{
    drawText(x, y, text, font, colour, 2);
}
