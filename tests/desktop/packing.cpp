// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The desktop packs by the screen's format, captured when the display opens: on a 5-5-5
// screen RGB2value, the landscape and the scroller pack 5-5-5, and blue lands at bit 0 even
// on a screen whose format puts it elsewhere.
#include <gtest/gtest.h>

#include "screen.h"
#include "support/offscreen.h"
#include "support/packing.h"

namespace {

TEST(DesktopPacking, RGB2valueFollowsA555Screen)
{
    expectRgb2valuePacks(PixelLayout::rgb555, PixelLayout::rgb555);
}

// A BGR 5-6-5 screen: red's field is at bit 0, and blue is put there too.
TEST(DesktopPacking, RGB2valuePutsBlueAtBitZeroEvenWhenTheFormatDoesNot)
{
    OffscreenScreen surface(PixelLayout::bgr565);
    EXPECT_EQ(RGB2value(0, 0, 255), 0x001F);
    EXPECT_EQ(RGB2value(255, 0, 0), 0x001F);
}

TEST(DesktopPacking, LandscapeTilesFollowA555Screen)
{
    expectTileColoursPack(PixelLayout::rgb555, PixelLayout::rgb555);
    expectLandscapeFramesPack(PixelLayout::rgb555, PixelLayout::rgb555);
}

TEST(DesktopPacking, ScrollerRowsFollowA555Screen)
{
    expectScrollerRowColoursPack(PixelLayout::rgb555, PixelLayout::rgb555);
}

}  // namespace
