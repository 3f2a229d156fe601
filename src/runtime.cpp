// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The life of the intro: start-up in its order, one frame per pass, input and shutdown.
#include "runtime.h"

#include <stdlib.h>

#include "assets.h"
#include "landscape.h"
#include "music.h"
#include "screen.h"

static SDL_Surface* loadBitmapOrStop(const char* fileName)
{
    SDL_Surface* bitmap = loadBitmap(fileName);
    if (!bitmap)
        stopWithError(fileName, SDL_GetError());
    return bitmap;
}

void startIntro(Intro& intro)
{
    fillMotionTables(intro.motion);
    intro.frameCounter = 51;
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_JoystickOpen(0);

    intro.logo = loadBitmapOrStop("gfx.dat");
    intro.heightMap = loadBitmapOrStop("hm.dat");
    if (const char* problem = heightMapProblem(intro.heightMap))
        stopWithError("hm.dat", problem);

    screen = SDL_SetVideoMode(320, 240, 16, SDL_FULLSCREEN);
    if (!screen)
        stopWithError("the 320 x 240 16-bit full-screen display", SDL_GetError());
    captureColourFormat();
    prepareLandscape();

    startMusic();
    giveLogoColourKey(intro.logo);
    intro.logoRect = rectangle(0, 0, 150, 240);
    intro.logoPos = rectangle(0, 0, 0, 0);
    intro.skyRect = rectangle(0, 0, 320, 60);
    setUpScroller(intro.scroller);
    setUpSnowfall(intro.flakes);
}

bool quitRequested()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            return true;
        if (event.type == SDL_JOYBUTTONDOWN && (event.jbutton.button == 8 || event.jbutton.button == 14))
            return true;
    }
    return false;
}

bool runFrame(Intro& intro)
{
    updateMusic();
    SDL_FillRect(screen, &intro.skyRect, RGB2value(60, 80, 150));
    intro.frameCounter += 2;
    const FrameTime time = frameTimeOf(intro.frameCounter);
    drawLandscape(intro.heightMap, intro.motion, time);
    if (quitRequested())
        return false;
    // Single pixels are written straight into the surface, which SDL wants locked: when it
    // centres the picture in a larger full-screen mode, only the lock points the pixels at it.
    SDL_LockSurface(screen);
    drawSnowfall(intro.flakes, intro.motion, time);
    if (time.glyphStepDue)
        renderNextGlyph(intro.scroller);
    shiftAndDrawScroller(intro.scroller, intro.motion, time);
    SDL_UnlockSurface(screen);
    SDL_UpperBlit(intro.logo, &intro.logoRect, screen, &intro.logoPos);
    SDL_Flip(screen);
    pauseAfterFrame();
    return true;
}

// SDL first, then the music, on purpose: the display is handed back the moment the quit
// control is pressed, before the music library's teardown. The program tests check this
// order; keep it.
int shutDownIntro()
{
    SDL_Quit();
    stopMusic();
    return endRun(0);
}

void stopWithError(const char* subject, const char* reason)
{
    static char message[512];
    SDL_snprintf(message, sizeof message, "demo: cannot use %s: %s", subject, reason);
    SDL_Quit();  // leaves full screen before the message is shown
    reportError(message);
    exit(endRun(1));
}
