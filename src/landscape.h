// The perspective landscape of tiles drawn from the heightmap along the path.
#ifndef DEMO_LANDSCAPE_H
#define DEMO_LANDSCAPE_H

#include <SDL.h>
#include "motion.h"

// heightMap: 8 bits per pixel, rows 300 bytes apart, at least 300 rows (checked at load).
void drawLandscape(const SDL_Surface* heightMap, const MotionTables& tables, const FrameTime& time);

#endif
