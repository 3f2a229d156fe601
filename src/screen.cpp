// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The screen surface, the captured colour format and the pixel primitives.
#include "screen.h"

SDL_Surface* screen = 0;
char rL = 0, rS = 0, gL = 0, gS = 0, bL = 0;

void captureColourFormat()
{
    const SDL_PixelFormat* format = screen->format;
    rL = format->Rloss;
    rS = format->Rshift;
    gL = format->Gloss;
    gS = format->Gshift;
    bL = format->Bloss;
}

int RGB2value(unsigned char red, unsigned char green, unsigned char blue)
{
    return packColour(red, green, blue);
}

void putPixelRGB(int x, int y, unsigned char red, unsigned char green, unsigned char blue)
{
    if (x >= 0 && x <= 319 && y >= 0 && y <= 239)
        putPixel(x, y, static_cast<unsigned int>(packColour(red, green, blue)));
}
