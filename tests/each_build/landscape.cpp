// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The landscape pass, pixel by pixel, on hand-made heightmaps and an off-screen 5-6-5 screen.
// How each build packs the tiles on other screens: screen.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "landscape.h"
#include "support/landscape_map.h"
#include "support/offscreen.h"
#include "support/packing.h"

namespace {

// Colours of a few samples on a 5-6-5 screen.
constexpr uint16_t v0 = 0x00AA, v100 = 0x63D6, v200 = 0xCEE3, v255 = 0xF8A9;

class Landscape : public ::testing::Test, protected LandscapeMap {
protected:
    Landscape() { EXPECT_EQ(map_->pitch, 300); }
};

// Every pixel of a given colour, so a test can say exactly where a marked tile shows.
std::vector<std::pair<int, int>> pixelsOf(const OffscreenScreen& surface, uint16_t colour)
{
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (surface.at(x, y) == colour)
                found.emplace_back(x, y);
    return found;
}

std::vector<std::pair<int, int>> rectangle(int left, int right, int top, int bottom)
{
    std::vector<std::pair<int, int>> pixels;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            pixels.emplace_back(x, y);
    return pixels;
}

// One tile is raised out of an otherwise flat map and given sample 255, the only red on
// screen; the rest of the map is 0. The expected rectangle is worked out by hand.
struct MarkedTile {
    const char* what;
    int baseRow, baseCol;
    int mapRow, heightColumn, sampleColumn;  // where that tile reads
    int height;
    int left, right, top;  // its visible columns (right < left: none) and its top row
};

const MarkedTile markedTiles[] = {
    // r 0, k 122: x = 73200 / 298 + 74 = 319; y = -7500 / 348 + 60 = -21 + 60 = 39.
    {"last tile of the far row", 0, 0, 0, 122, 142, 50, 319, 319, 39},
    // r 5 (d 288), k 118: x = 70800 / 288 + 74 = 319; y = 150 * (15 - 100) / 338 + 60 = 23.
    {"last visible tile at depth 288", 0, 0, 5, 118, 138, 100, 319, 319, 23},
    // k 119: x = 71400 / 288 + 74 = 321, off the screen.
    {"last tile at depth 288", 0, 0, 5, 119, 139, 100, 321, 320, 23},
    // r 99 (d 100), k 40: x = 314, y = 357 - 200; seven columns clipped to six.
    {"last tile of the nearest row", 0, 0, 99, 40, 60, 200, 314, 319, 157},
    // The first tile of a row shows all seven columns when its neighbour stays below it.
    {"first tile of the nearest row", 0, 0, 99, 0, 20, 200, 74, 80, 157},
    // (999 + 122) mod 300 = 221, (999 + 142) mod 300 = 241.
    {"map columns wrap", 0, 999, 0, 221, 241, 50, 319, 319, 39},
    // The sample wraps within the map row: (280 + 20) mod 300 = 0.
    {"sample column wraps within its row", 0, 280, 0, 280, 0, 50, 74, 80, 39},
    // (499 + 99) mod 300 = 298.
    {"map rows wrap", 499, 0, 298, 0, 20, 200, 74, 80, 157},
};

TEST_F(Landscape, MarkedTilesLandWhereTheArithmeticPutsThem)
{
    for (const MarkedTile& c : markedTiles) {
        SCOPED_TRACE(c.what);
        clear();
        set(c.mapRow, c.heightColumn, c.height);
        set(c.mapRow, c.sampleColumn, 255);
        OffscreenScreen surface;
        surface.fill(untouched);
        draw(c.baseRow, c.baseCol);
        const auto expected = c.right < c.left ? std::vector<std::pair<int, int>>()
                                               : rectangle(c.left, c.right, c.top, c.top + 7);
        EXPECT_EQ(pixelsOf(surface, v255), expected);
    }
}

TEST_F(Landscape, FirstFrameReadsTheWindowAtPathIndex53)
{
    fillMotionTables(*tables_);
    // baseRow 472 and baseCol 663: r 0 reads map row 172, k 0 reads column 63, sample 83.
    set(172, 63, 50);
    set(172, 83, 255);
    OffscreenScreen surface;
    surface.fill(untouched);
    drawLandscape(map_, *tables_, frameTimeOf(53));
    EXPECT_EQ(pixelsOf(surface, v255), rectangle(74, 80, 39, 46));
}

// Raised tiles of the far row, spaced so that nothing else reaches above row 60 near them:
// y = 150 * (0 - h) / 348 + 60 truncated toward zero. Their right neighbours stay at y 60.
TEST_F(Landscape, FarRowHeightsTruncateTowardZeroAndClipAtTheTop)
{
    struct Case { int k, x, height, top; };
    const Case cases[] = {
        {0, 74, 1, 60},       // -150 / 348 is 0, not -1
        {4, 82, 3, 59},       // -450 / 348 is -1
        {8, 90, 142, -1},     // seven rows show
        {12, 98, 156, -7},    // one row shows
        {16, 106, 158, -8},   // nothing shows
        {40, 154, 255, -49},  // nothing shows
    };
    for (const Case& c : cases) {
        set(0, c.k, c.height);
        set(0, c.k + 20, 255);
    }
    OffscreenScreen surface;
    surface.fill(untouched);
    draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        for (int y = 0; y < 60; ++y)
            for (int x = c.x; x <= c.x + 6; ++x)
                ASSERT_EQ(surface.at(x, y), y >= c.top && y <= c.top + 7 ? v255 : untouched) << x << "," << y;
        // At row 60 the flat tiles on either side (h 0, y 60) meet it: the next one starts two
        // columns on, the one before reaches its first two columns (none does at k 0).
        const uint16_t below = c.top + 7 >= 60 ? v255 : c.k == 0 ? untouched : v0;
        EXPECT_EQ(surface.at(c.x, 60), below);
        EXPECT_EQ(surface.at(c.x + 1, 60), below);
        EXPECT_EQ(surface.at(c.x + 2, 60), v0);
    }
}

// The nearest row sits at y = 357 - h, in front of everything; the rest of the flat map
// (sample 0) covers the bottom rows behind it.
TEST_F(Landscape, NearestRowShowsOnlyFromHeight118)
{
    struct Case { int k, height, top; };
    const Case cases[] = {{0, 117, 240}, {2, 118, 239}, {4, 124, 233}, {6, 125, 232}};
    for (const Case& c : cases) {
        set(99, c.k, c.height);
        set(99, c.k + 20, 255);
    }
    OffscreenScreen surface;
    surface.fill(untouched);
    draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        for (int x = 74 + 6 * c.k; x < 80 + 6 * c.k; ++x)
            for (int y = 226; y < 240; ++y)
                ASSERT_EQ(surface.at(x, y), y >= c.top ? v255 : v0) << x << "," << y;
    }
}

// Later tiles of a row cover earlier ones and nearer rows cover farther ones.
TEST_F(Landscape, PaintsFarToNearAndLeftToRight)
{
    // Row 0: tiles 0 and 1 at h 50 (y 39..46, x 74..80 and 76..82), samples 255 and 200.
    set(0, 0, 50);
    set(0, 1, 50);
    set(0, 20, 255);
    set(0, 21, 200);
    // Row 1: tile 0 at h 43, y = 150 * (3 - 43) / 346 + 60 = 43, x 74..80, sample 100.
    set(1, 0, 43);
    set(1, 20, 100);
    OffscreenScreen surface;
    surface.fill(untouched);
    draw();
    const char* picture[] = {
        // x 74 .. 82, y 38 .. 51
        ".........",  //
        "AACCCCCCC",  // 39
        "AACCCCCCC",  //
        "AACCCCCCC",  //
        "AACCCCCCC",  //
        "BBBBBBBCC",  // 43
        "BBBBBBBCC",  //
        "BBBBBBBCC",  //
        "BBBBBBBCC",  //
        "BBBBBBB..",  // 47
        "BBBBBBB..",  //
        "BBBBBBB..",  //
        "BBBBBBB..",  // 50
        ".........",  //
    };
    for (int row = 0; row < 14; ++row)
        for (int column = 0; column < 9; ++column) {
            const char p = picture[row][column];
            const uint16_t expected = p == 'A' ? v255 : p == 'B' ? v100 : p == 'C' ? v200 : untouched;
            EXPECT_EQ(surface.at(74 + column, 38 + row), expected) << 74 + column << "," << 38 + row;
        }
}

TEST_F(Landscape, TileColourComesFromTheSampleUnclamped)
{
    expectTileColoursPack(PixelLayout::rgb565, PixelLayout::rgb565);
}

TEST_F(Landscape, WholeFramesMatchTheReferenceOnRandomMaps)
{
    expectLandscapeFramesPack(PixelLayout::rgb565, PixelLayout::rgb565);
}

}  // namespace
