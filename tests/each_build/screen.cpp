// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The colour packing. Both builds pack 5-6-5 on a 5-6-5 screen; on a screen of another
// format the handheld still packs 5-6-5, whatever the format says, and the desktop packs by
// the format, captured when the display opens.
#include <gtest/gtest.h>

#include "screen.h"
#include "support/offscreen.h"
#include "support/packing.h"

namespace {

TEST(RGB2value, PacksRgb565InBothBuilds)
{
    expectRgb2valuePacks(PixelLayout::rgb565, PixelLayout::rgb565);
}

// RGB2value, the landscape's tiles and frames and the scroller's rows, on a screen whose
// fields are not 5-6-5's.
TEST(Packing, OtherScreensPackAsTheBuildSays)
{
    struct Case {
        PixelLayout screen, packing;
    };
    const Case cases[] = {
#ifdef DEMO_HANDHELD
        {PixelLayout::rgb555, PixelLayout::rgb565},
        {PixelLayout::bgr565, PixelLayout::rgb565},
#else
        {PixelLayout::rgb555, PixelLayout::rgb555},
#endif
    };
    for (const Case& c : cases) {
        expectRgb2valuePacks(c.screen, c.packing);
        expectTileColoursPack(c.screen, c.packing);
        expectLandscapeFramesPack(c.screen, c.packing);
        expectScrollerRowColoursPack(c.screen, c.packing);
    }
}

// A BGR 5-6-5 screen has red's field at bit 0. Blue lands at bit 0 all the same, and red
// where the build puts it: the handheld at bit 11, the desktop in the screen's red field.
TEST(Packing, BlueLandsAtBitZeroOnABgrScreen)
{
#ifdef DEMO_HANDHELD
    const uint16_t red = 0xF800;
#else
    const uint16_t red = 0x001F;
#endif
    OffscreenScreen surface(PixelLayout::bgr565);
    EXPECT_EQ(RGB2value(0, 0, 255), 0x001F);
    EXPECT_EQ(RGB2value(255, 0, 0), red);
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
