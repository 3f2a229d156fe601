// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The life of the intro: start-up, the frame loop, input and shutdown.
#ifndef DEMO_RUNTIME_H
#define DEMO_RUNTIME_H

#include <SDL.h>
#include "motion.h"
#include "scroller.h"
#include "snowfall.h"

// All per-run state; main owns it for the whole run.
struct Intro {
    MotionTables motion;
    FrameCounter frameCounter;
    SDL_Surface* logo;
    SDL_Surface* heightMap;
    SDL_Rect skyRect;
    SDL_Rect logoRect;
    SDL_Rect logoPos;
    Scroller scroller;
    Snowflake flakes[flakeCount];
};

// Start-up steps in their order; a file or display that cannot serve ends the run.
void startIntro(Intro& intro);

// Draws and shows one frame; false when a quit control came in (the frame is then not shown).
bool runFrame(Intro& intro);

// Takes every waiting event; true at the first quit control, leaving the rest queued.
bool quitRequested();

// Shuts the libraries down; the handheld hands over to the console's menu.
int shutDownIntro();

// The one path of every start-up failure: names the file (or the display) and why, shuts
// SDL down and ends the run with status 1.
void stopWithError(const char* subject, const char* reason);

// Each build's own side, in runtime_handheld.cpp, runtime_desktop.cpp or runtime_web.cpp.
void pauseAfterFrame();           // after every flip
int endRun(int status);           // the last step; the handheld hands over to the menu
void reportError(const char* message);

#endif
