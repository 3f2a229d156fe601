// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Where each build's music library puts its sound in a program run. Each build defines
// these in its own support folder: handheld/audio.cpp (libmikmod), desktop/audio.cpp
// (SDL_mixer).
#pragma once

#include <string>

#include "support/program.h"

// The library writing its sound to a file in the folder: the environment that asks for
// it, and the file.
struct AudioWriter {
    Environment environment;
    std::string file;
};
AudioWriter audioWriter(const TempFolder& folder);

// A sound device that is not there: the music library cannot start, and the intro runs silent.
Environment missingSoundDevice();

// Runs the program on working bitmaps and a two-row module (support/module.h), which ends
// within a few frames, its sound going to the build's audio writer; it quits after `frames`.
ProgramRun runWithShortModule(const TempFolder& folder, int frames);
