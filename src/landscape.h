// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The perspective landscape of tiles drawn from the heightmap along the path.
#ifndef DEMO_LANDSCAPE_H
#define DEMO_LANDSCAPE_H

#include <SDL.h>
#include "motion.h"

// Works out the tiles' positions and colours once the screen's colour format is known, so
// that the first frame is no slower than the others. drawLandscape does it itself when it
// has not been done, or when the format has changed since.
void prepareLandscape();

// heightMap: 8 bits per pixel, rows 300 bytes apart, at least 300 rows (checked at load).
void drawLandscape(const SDL_Surface* heightMap, const MotionTables& tables, const FrameTime& time);

#endif
