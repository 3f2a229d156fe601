// The screen surface, its colour format, colour packing and single-pixel plotting.
#ifndef DEMO_SCREEN_H
#define DEMO_SCREEN_H

#include <SDL.h>

extern SDL_Surface* screen;

// Captured from screen->format right after the display opens (desktop packing reads them).
extern char rL, rS, gL, gS, bL;

void captureColourFormat();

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

// Both drop positions outside 0..319 x 0..239 and store the low 16 bits.
void putPixel(int x, int y, unsigned int colour);
void putPixelRGB(int x, int y, unsigned char red, unsigned char green, unsigned char blue);

#endif
