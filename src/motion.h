// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The motion tables filled once at start-up, and the frame counter's derived indices.
#ifndef DEMO_MOTION_H
#define DEMO_MOTION_H

#include <SDL.h>

enum { pathLength = 15000, waveLength = 50 };

struct MotionTables {
    int pathRow[pathLength];
    int pathCol[pathLength];
    int wave[waveLength];
};

void fillMotionTables(MotionTables& tables);

// Grows by 2 per frame from 51 and is never wrapped; 64 bits keep it exact for any run.
typedef Sint64 FrameCounter;

// Everything a frame reads of the counter, reduced once so the effects index with
// small non-negative ints.
struct FrameTime {
    int pathIndex;      // frameCounter mod 15000
    int waveBase;       // frameCounter mod 50
    bool glyphStepDue;  // (frameCounter / 2) mod 3 == 0
};

FrameTime frameTimeOf(FrameCounter frameCounter);

// wave[(frameCounter + offset) mod 50], for offsets 0 and up.
inline int waveAt(const MotionTables& tables, const FrameTime& time, int offset)
{
    return tables.wave[(time.waveBase + offset) % waveLength];
}

#endif
