// Loading the two bitmaps, the heightmap's shape check and the logo's colour key.
#include "assets.h"

SDL_Surface* loadBitmap(const char* fileName)
{
    return loadBitmap(SDL_RWFromFile(fileName, "rb"));
}

SDL_Surface* loadBitmap(SDL_RWops* file)
{
    return SDL_LoadBMP_RW(file, 1);
}

const char* heightMapProblem(const SDL_Surface* heightMap)
{
    const int bits = heightMap->format->BitsPerPixel;
    if (bits == 8 && heightMap->w == 300 && heightMap->pitch == 300 && heightMap->h >= 300)
        return 0;
    static char problem[200];
    SDL_snprintf(problem, sizeof problem,
                 "it loads as %d bits per pixel, %d x %d pixels, rows %d bytes apart; a heightmap "
                 "must be 8 bits per pixel, 300 pixels wide and at least 300 rows high",
                 bits, heightMap->w, heightMap->h, heightMap->pitch);
    return problem;
}

void giveLogoColourKey(SDL_Surface* logo)
{
    SDL_SetColorKey(logo, SDL_SRCCOLORKEY, SDL_MapRGB(logo->format, 255, 0, 255));
}
