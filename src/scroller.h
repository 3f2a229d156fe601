// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The rippling text scroller along the bottom strip.
#ifndef DEMO_SCROLLER_H
#define DEMO_SCROLLER_H

#include "motion.h"

enum { scrollColumns = 198, scrollRows = 26 };

struct Scroller {
    int scrollBuf[scrollColumns * scrollRows];  // column-major: cell (c, r) is 26 * c + r; 0 is empty
    const char* scrollPos;                      // next byte of scrollText
};

void setUpScroller(Scroller& scroller);
void renderNextGlyph(Scroller& scroller);
void shiftAndDrawScroller(Scroller& scroller, const MotionTables& tables, const FrameTime& time);

#endif
