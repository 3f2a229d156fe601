// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The logo and heightmap bitmaps: loading, checking, and the logo's see-through magenta.
#ifndef DEMO_ASSETS_H
#define DEMO_ASSETS_H

#include <SDL.h>

// Our checks of the header, then SDL's BMP loader; the stream is closed either way. NULL
// when either refuses the file (SDL_GetError() then says why).
SDL_Surface* loadBitmap(const char* fileName);
SDL_Surface* loadBitmap(SDL_RWops* file);

// Why this surface cannot serve as the heightmap, or NULL when it can: the landscape reads
// it in place as 300-byte rows of 8-bit heights, 300 rows of them.
const char* heightMapProblem(const SDL_Surface* heightMap);

// Magenta (255, 0, 255) in the logo's own format becomes see-through; no conversion.
void giveLogoColourKey(SDL_Surface* logo);

// The byte of map row R, column C (each 0..299). Part of the content layer's interface:
// the landscape reads the rows in place itself.
inline int heightMapByte(const SDL_Surface* heightMap, int row, int column)
{
    return static_cast<const Uint8*>(heightMap->pixels)[row * 300 + column];
}

#endif
