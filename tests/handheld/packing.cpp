// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The handheld packs 5-6-5 whatever the screen's format says: on a 5-5-5 screen, and on one
// whose blue field is not at bit 0, RGB2value, the landscape and the scroller still pack 5-6-5.
#include <gtest/gtest.h>

#include "screen.h"
#include "support/offscreen.h"
#include "support/packing.h"

namespace {

TEST(HandheldPacking, RGB2valuePacks565OnA555Screen)
{
    expectRgb2valuePacks(PixelLayout::rgb555, PixelLayout::rgb565);
}

TEST(HandheldPacking, RGB2valueIgnoresABgrScreensFields)
{
    OffscreenScreen surface(PixelLayout::bgr565);
    EXPECT_EQ(RGB2value(0, 0, 255), 0x001F);
    EXPECT_EQ(RGB2value(255, 0, 0), 0xF800);
}

TEST(HandheldPacking, LandscapeTilesPack565OnA555Screen)
{
    expectTileColoursPack(PixelLayout::rgb555, PixelLayout::rgb565);
    expectLandscapeFramesPack(PixelLayout::rgb555, PixelLayout::rgb565);
}

TEST(HandheldPacking, ScrollerRowsPack565OnA555Screen)
{
    expectScrollerRowColoursPack(PixelLayout::rgb555, PixelLayout::rgb565);
}

}  // namespace
