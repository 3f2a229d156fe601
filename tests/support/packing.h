// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The colour packing as each build's tests see it: a screen of one layout, and the packing
// the build must use on it. The handheld packs 5-6-5 on any screen; the desktop packs by
// the screen's format. Each check draws through the code that packs: RGB2value, the
// landscape's tiles and the scroller's row colours.
#pragma once

#include "support/offscreen.h"

// RGB2value on a table of colours.
void expectRgb2valuePacks(PixelLayout screen, PixelLayout packing);
// The landscape's tile colours, from the sample unclamped, on a table of samples.
void expectTileColoursPack(PixelLayout screen, PixelLayout packing);
// Whole landscape frames on random maps, pixel for pixel against the reference.
void expectLandscapeFramesPack(PixelLayout screen, PixelLayout packing);
// The scroller's 26 row colours, teal to pink.
void expectScrollerRowColoursPack(PixelLayout screen, PixelLayout packing);
