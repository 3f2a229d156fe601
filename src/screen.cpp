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

// Rows are addressed by the surface's own pitch: some drivers hand out a full-screen
// 320-pixel surface with wider rows than 640 bytes.
static inline void storePixel(int x, int y, unsigned int colour)
{
    Uint8* row = static_cast<Uint8*>(screen->pixels) + y * screen->pitch;
    reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(colour);
}

static inline bool onScreen(int x, int y)
{
    return x >= 0 && x <= 319 && y >= 0 && y <= 239;
}

void putPixel(int x, int y, unsigned int colour)
{
    if (onScreen(x, y))
        storePixel(x, y, colour);
}

void putPixelRGB(int x, int y, unsigned char red, unsigned char green, unsigned char blue)
{
    if (onScreen(x, y))
        storePixel(x, y, static_cast<unsigned int>(packColour(red, green, blue)));
}
