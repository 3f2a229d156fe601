// Pixel primitives and colour packing on off-screen surfaces.
#include <gtest/gtest.h>

#include "screen.h"
#include "support/offscreen.h"
#include "support/build.h"

namespace {

// Both counts have to be 4: the first shows that a corner write touches no other pixel, the second
// that the outside calls add none.
TEST(PutPixel, WritesTheFourCornersAndDropsEverythingOffScreen)
{
    OffscreenScreen surface;
    const int corners[][2] = {{0, 0}, {319, 0}, {0, 239}, {319, 239}};
    for (auto& c : corners)
        putPixel(c[0], c[1], 0x1234);
    for (auto& c : corners)
        EXPECT_EQ(surface.at(c[0], c[1]), 0x1234);
    EXPECT_EQ(surface.countNot(0), 4);

    // The list has points one step past each edge, past two corners and far away. Computed blindly
    // at 640 bytes a row, (320, 0) would land on (0, 1) and raise the count to 5.
    const int outside[][2] = {{-1, 0}, {320, 0}, {0, -1}, {0, 240}, {-1, -1}, {320, 240}, {100000, 5}, {5, -100000}};
    for (auto& p : outside)
        putPixel(p[0], p[1], 0xFFFF);
    EXPECT_EQ(surface.countNot(0), 4);
}

TEST(PutPixel, StoresOnlyTheLow16Bits)
{
    OffscreenScreen surface;
    putPixel(10, 20, 0xFFFFFF);
    putPixel(11, 20, 0xABCD1234);
    EXPECT_EQ(surface.at(10, 20), 0xFFFF);
    EXPECT_EQ(surface.at(11, 20), 0x1234);
    EXPECT_EQ(surface.at(9, 20), 0);
    // The right-hand neighbour matters: on a little-endian machine a 32-bit store of 0xABCD1234
    // would spill 0xABCD into (12, 20).
    EXPECT_EQ(surface.at(12, 20), 0);
}

// Some drivers give the full-screen surface wider rows than 640 bytes; rows follow the pitch.
TEST(PutPixel, FollowsTheSurfacePitch)
{
    // At this pitch (0, 1) starts at byte 2048, not at 640.
    OffscreenScreen surface(PixelLayout::rgb565, 2048);
    putPixel(319, 239, 0xF00D);
    putPixel(0, 1, 0xBEEF);
    putPixelRGB(5, 3, 255, 255, 255);
    EXPECT_EQ(surface.at(319, 239), 0xF00D);
    EXPECT_EQ(surface.at(0, 1), 0xBEEF);
    EXPECT_EQ(surface.at(5, 3), 0xFFFF);
    EXPECT_EQ(surface.countNot(0), 3);
}

struct PackingCase {
    int r, g, b;
    int rgb565;
    int rgb555;  // desktop build on a 5-5-5 screen
};

// Low bits are cut off, not rounded, so {7, 3, 7} gives 0. For {60, 80, 150}, 5-6-5 keeps 7, 20
// and 18: 0x3800 + 0x0280 + 0x12 = 0x3A92. In 5-5-5 green keeps 10, giving 0x1D52.
const PackingCase packingCases[] = {
    {60, 80, 150, 0x3A92, 0x1D52},
    {255, 255, 255, 0xFFFF, 0x7FFF},
    {7, 3, 7, 0x0000, 0x0000},
    {78, 158, 158, 0x4CF3, rgb555(78, 158, 158)},
    {255, 0, 0, 0xF800, 0x7C00},
    {0, 255, 0, 0x07E0, 0x03E0},
    {0, 0, 255, 0x001F, 0x001F},
};

TEST(RGB2value, PacksRgb565InBothBuilds)
{
    OffscreenScreen surface(PixelLayout::rgb565);
    for (const auto& c : packingCases)
        EXPECT_EQ(RGB2value(c.r, c.g, c.b), c.rgb565) << c.r << "," << c.g << "," << c.b;
}

TEST(RGB2value, FollowsTheScreenFormatOnlyOnTheDesktop)
{
    OffscreenScreen surface(PixelLayout::rgb555);
    // The handheld build packs 5-6-5 even on this 5-5-5 surface.
    for (const auto& c : packingCases)
        EXPECT_EQ(RGB2value(c.r, c.g, c.b), handheldBuild ? c.rgb565 : c.rgb555) << c.r << "," << c.g << "," << c.b;
}

TEST(ColourFormat, IsCapturedFromTheScreen)
{
    // Constructing the surface is the only step before the checks, so it must also capture the
    // format.
    OffscreenScreen surface(PixelLayout::rgb555);
    EXPECT_EQ(rL, 3);
    EXPECT_EQ(rS, 10);
    EXPECT_EQ(gL, 3);
    EXPECT_EQ(gS, 5);
    EXPECT_EQ(bL, 3);
}

// Blue lands at bit 0 whatever the format's blue shift says (here a BGR 5-6-5 surface).
TEST(RGB2value, PutsBlueAtBitZeroEvenWhenTheFormatDoesNot)
{
    SDL_Surface* bgr = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0x001F, 0x07E0, 0xF800, 0);
    SDL_Surface* saved = screen;
    screen = bgr;
    // Has to follow the switch of screen, whose format it reads.
    captureColourFormat();
    EXPECT_EQ(RGB2value(0, 0, 255), 0x001F);
    // Red's mask starts at bit 0 here, so on the desktop full red packs to the same value as full
    // blue.
    EXPECT_EQ(RGB2value(255, 0, 0), handheldBuild ? 0xF800 : 0x001F);
    // Restored before the free, so that screen is not left pointing at a released surface.
    screen = saved;
    SDL_FreeSurface(bgr);
}

TEST(PutPixelRGB, WritesWhatPutPixelWouldWithTheSamePacking)
{
    for (PixelLayout layout : {PixelLayout::rgb565, PixelLayout::rgb555}) {
        OffscreenScreen surface(layout);
        for (const auto& c : packingCases) {
            putPixelRGB(3, 4, c.r, c.g, c.b);
            putPixel(5, 6, RGB2value(c.r, c.g, c.b));
            EXPECT_EQ(surface.at(3, 4), surface.at(5, 6));
        }
        // Clears the two pixels left by the last case, so the count below sees only stray writes.
        surface.fill(0);
        putPixelRGB(-1, 0, 255, 255, 255);
        putPixelRGB(320, 239, 255, 255, 255);
        putPixelRGB(0, 240, 255, 255, 255);
        EXPECT_EQ(surface.countNot(0), 0);
    }
}

}  // namespace
