// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Pixel plotting and the capture of the screen's colour format, on off-screen surfaces:
// the same code in every build. The packing: each_build/screen.cpp and the builds' own.
#include <gtest/gtest.h>

#include "screen.h"
#include "support/offscreen.h"

namespace {

TEST(PutPixel, WritesTheFourCornersAndDropsEverythingOffScreen)
{
    OffscreenScreen surface;
    const int corners[][2] = {{0, 0}, {319, 0}, {0, 239}, {319, 239}};
    for (auto& c : corners)
        putPixel(c[0], c[1], 0x1234);
    for (auto& c : corners)
        EXPECT_EQ(surface.at(c[0], c[1]), 0x1234);
    EXPECT_EQ(surface.countNot(0), 4);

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
    EXPECT_EQ(surface.at(12, 20), 0);
}

// Some drivers give the full-screen surface wider rows than 640 bytes; rows follow the pitch.
TEST(PutPixel, FollowsTheSurfacePitch)
{
    OffscreenScreen surface(PixelLayout::rgb565, 2048);
    putPixel(319, 239, 0xF00D);
    putPixel(0, 1, 0xBEEF);
    putPixelRGB(5, 3, 255, 255, 255);
    EXPECT_EQ(surface.at(319, 239), 0xF00D);
    EXPECT_EQ(surface.at(0, 1), 0xBEEF);
    EXPECT_EQ(surface.at(5, 3), 0xFFFF);
    EXPECT_EQ(surface.countNot(0), 3);
}

TEST(ColourFormat, IsCapturedFromTheScreen)
{
    OffscreenScreen surface(PixelLayout::rgb555);
    EXPECT_EQ(rL, 3);
    EXPECT_EQ(rS, 10);
    EXPECT_EQ(gL, 3);
    EXPECT_EQ(gS, 5);
    EXPECT_EQ(bL, 3);
}

}  // namespace
