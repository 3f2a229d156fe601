// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// 150 falling, swaying snowflakes carried sideways with the landscape's path.
#ifndef DEMO_SNOWFALL_H
#define DEMO_SNOWFALL_H

#include "motion.h"

enum { flakeCount = 150 };

struct Snowflake {
    int x;               // before the sideways shift and wrap; larger is further left
    int y;               // screen row, negative above the screen
    signed char speed;   // rows per frame, 1..4
};

void setUpSnowfall(Snowflake flakes[flakeCount]);
void drawSnowfall(Snowflake flakes[flakeCount], const MotionTables& tables, const FrameTime& time);

#endif
