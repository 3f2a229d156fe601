// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Filling the motion tables, and the frame counter's derived indices.
#include "motion.h"

namespace {

#include "motion_tables.inc"

typedef char pathColumnTableFits[sizeof pathColumnTable == pathLength * sizeof(Sint16) ? 1 : -1];
typedef char pathRowTableFits[sizeof pathRowTable == pathLength * sizeof(Sint16) ? 1 : -1];
typedef char waveTableFits[sizeof waveTable == waveLength * sizeof(Sint8) ? 1 : -1];

}  // namespace

// The rules of the motion, and their 30,000 sines and cosines, are in
// tools/make_motion_tables: start-up only copies what it wrote.
void fillMotionTables(MotionTables& tables)
{
    for (int i = 0; i < pathLength; ++i) {
        tables.pathCol[i] = pathColumnTable[i];
        tables.pathRow[i] = pathRowTable[i];
    }
    for (int i = 0; i < waveLength; ++i)
        tables.wave[i] = waveTable[i];
}

// The counter is odd and positive, so these remainders are the rules' own. 15000 is a
// multiple of 6, but the counter is kept whole anyway: nothing here depends on that.
FrameTime frameTimeOf(FrameCounter frameCounter)
{
    FrameTime time;
    time.pathIndex = static_cast<int>(frameCounter % pathLength);
    time.waveBase = static_cast<int>(frameCounter % waveLength);
    time.glyphStepDue = (frameCounter / 2) % 3 == 0;
    return time;
}
