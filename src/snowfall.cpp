// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The snowfall: single white pixels falling, swaying and carried along the path.
#include "snowfall.h"

#include <stdlib.h>

#include "screen.h"

void setUpSnowfall(Snowflake flakes[flakeCount])
{
    for (int i = 0; i < flakeCount; ++i) {
        flakes[i].x = rand() % 270 + 50;
        flakes[i].y = -1000 - (rand() % 260);
        flakes[i].speed = static_cast<signed char>(rand() % 4 + 1);
    }
}

// The remainder of a negative x + shift is negative, which puts the flake at columns
// 321..589, off the screen: that is part of the picture. The drift wave / 3 truncates
// toward zero, so it is -1, 0 or +1. Flake i's wave entry is (frameCounter + i) mod 50,
// stepped along with i.
void drawSnowfall(Snowflake flakes[flakeCount], const MotionTables& tables, const FrameTime& time)
{
    const int shift = 2 * tables.pathCol[time.pathIndex];
    int waveIndex = time.waveBase;
    for (int i = 0; i < flakeCount; ++i) {
        Snowflake& flake = flakes[i];
        putPixel(320 - ((flake.x + shift) % 270), flake.y, 0xFFFFFF);
        if (flake.x > 320 || flake.y > 240) {
            flake.x = rand() % 270;
            flake.y = -1;
            flake.speed = static_cast<signed char>(rand() % 4 + 1);
        } else {
            flake.y += flake.speed;
            flake.x += tables.wave[waveIndex] / 3;
        }
        if (++waveIndex == waveLength)
            waveIndex = 0;
    }
}
