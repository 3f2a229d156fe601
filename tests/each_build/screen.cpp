// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The colour packing where both builds agree: a 5-6-5 screen packs 5-6-5. How each build
// packs on other screens: handheld/packing.cpp, desktop/packing.cpp.
#include <gtest/gtest.h>

#include "screen.h"
#include "support/offscreen.h"
#include "support/packing.h"

namespace {

TEST(RGB2value, PacksRgb565InBothBuilds)
{
    expectRgb2valuePacks(PixelLayout::rgb565, PixelLayout::rgb565);
}

TEST(PutPixelRGB, WritesWhatPutPixelWouldWithTheSamePacking)
{
    for (PixelLayout layout : {PixelLayout::rgb565, PixelLayout::rgb555}) {
        OffscreenScreen surface(layout);
        const int colours[][3] = {{60, 80, 150}, {255, 255, 255}, {7, 3, 7}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        for (const auto& c : colours) {
            putPixelRGB(3, 4, c[0], c[1], c[2]);
            putPixel(5, 6, RGB2value(c[0], c[1], c[2]));
            EXPECT_EQ(surface.at(3, 4), surface.at(5, 6));
        }
        surface.fill(0);
        putPixelRGB(-1, 0, 255, 255, 255);
        putPixelRGB(320, 239, 255, 255, 255);
        putPixelRGB(0, 240, 255, 255, 255);
        EXPECT_EQ(surface.countNot(0), 0);
    }
}

}  // namespace
