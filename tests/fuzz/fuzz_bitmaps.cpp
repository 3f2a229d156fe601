// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// libFuzzer harness: the input is "gfx.dat" and "hm.dat" at once. It goes through the
// intro's loading path and checks, and one whole frame is drawn with what they accepted
// (a fixed logo or heightmap stands in for a role the input was refused for).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "assets.h"
#include "runtime.h"
#include "screen.h"

namespace {

Intro intro;
SDL_Surface* standInLogo;
SDL_Surface* standInHeightMap;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    screen = SDL_SetVideoMode(320, 240, 16, SDL_FULLSCREEN);
    if (!screen)
        abort();
    captureColourFormat();
    fillMotionTables(intro.motion);
    intro.frameCounter = 51;
    setUpScroller(intro.scroller);
    setUpSnowfall(intro.flakes);
    standInLogo = SDL_CreateRGBSurface(SDL_SWSURFACE, 150, 240, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    standInHeightMap = SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 300, 8, 0, 0, 0, 0);
    giveLogoColourKey(standInLogo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SDL_Surface* logo = loadBitmap(SDL_RWFromConstMem(data, int(size)));
    if (logo)
        giveLogoColourKey(logo);
    SDL_Surface* heightMap = loadBitmap(SDL_RWFromConstMem(data, int(size)));
    if (heightMap && heightMapProblem(heightMap)) {
        SDL_FreeSurface(heightMap);
        heightMap = 0;
    }

    intro.logo = logo ? logo : standInLogo;
    intro.heightMap = heightMap ? heightMap : standInHeightMap;
    intro.logoRect = rectangle(0, 0, 150, 240);
    intro.logoPos = rectangle(0, 0, 0, 0);
    intro.skyRect = rectangle(0, 0, 320, 60);
    runFrame(intro);

    SDL_FreeSurface(logo);
    SDL_FreeSurface(heightMap);
    return 0;
}
