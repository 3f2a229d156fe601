// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The screen surface, its colour format, colour packing and single-pixel plotting.
#ifndef DEMO_SCREEN_H
#define DEMO_SCREEN_H

#include <SDL.h>

extern SDL_Surface* screen;

// Captured from screen->format right after the display opens (desktop packing reads them).
extern char rL, rS, gL, gS, bL;

void captureColourFormat();

// An SDL_Rect from its four fields, named by role rather than by their order in the struct.
inline SDL_Rect rectangle(Sint16 x, Sint16 y, Uint16 w, Uint16 h)
{
    SDL_Rect rect;
    rect.x = x;
    rect.y = y;
    rect.w = w;
    rect.h = h;
    return rect;
}

// The one packing rule of each build. Components are ints because the landscape
// packs sums above 255; nothing is masked, so excess bits reach the next field up.
// Blue always lands at bit 0.
inline int packColour(int red, int green, int blue)
{
#ifdef DEMO_HANDHELD
    return ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3);
#else
    return ((red >> rL) << rS) | ((green >> gL) << gS) | (blue >> bL);
#endif
}

int RGB2value(unsigned char red, unsigned char green, unsigned char blue);

// Both drop positions outside 0..319 x 0..239 and store the low 16 bits. Rows are addressed
// by the surface's own pitch: some drivers hand out a full-screen 320-pixel surface with
// wider rows than 640 bytes. putPixel is inline: it is the inner step of the snowfall and
// of text drawing.
inline void putPixel(int x, int y, unsigned int colour)
{
    if (x >= 0 && x <= 319 && y >= 0 && y <= 239) {
        Uint8* row = static_cast<Uint8*>(screen->pixels) + y * screen->pitch;
        reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(colour);
    }
}

// Part of the drawing layer's interface: nothing in the intro calls it.
void putPixelRGB(int x, int y, unsigned char red, unsigned char green, unsigned char blue);

#endif
