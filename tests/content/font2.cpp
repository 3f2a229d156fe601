// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// font2's glyphs against the shapes the font promises, and its committed table against the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fonts.h"
#include "support/asset_tools.h"
#include "support/glyphs.h"

namespace {

// The widest run of ink in a row of a glyph.
int widestRun(unsigned char row)
{
    int widest = 0, run = 0;
    for (int bit = 7; bit >= 0; --bit) {
        run = (row >> bit) & 1 ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

// Verticals are two pixels wide above the middle bar (row 6) and three below it, down to
// the bottom row: the widest run of ink is 2 in row 5 and 3 in rows 7..10.
TEST(Font2, CapitalsAndDigitsWidenTheirStemsBelowTheMiddle)
{
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        EXPECT_EQ(widestRun(font2[int(c)][5]), 2) << c << " row 5";
        for (int r = 7; r <= 10; ++r)
            EXPECT_EQ(widestRun(font2[int(c)][r]), 3) << c << " row " << r;
    }
}

TEST(Font2, OnlyNulSpaceAndNoBreakSpaceAreBlank)
{
    EXPECT_EQ(charactersWhere(0, 255, [](int c) { return !inkIn(font2, c, 0, 15); }), "<0><32><255>");
}

// No drawer shows row 15 or bit 0, and rows 0..1 are the accents' place.
TEST(Font2, PrintableAsciiKeepsToTheDrawnRowsAndColumns)
{
    EXPECT_EQ(charactersWhere(32, 126, [](int c) { return inkIn(font2, c, 0, 1); }), "");
    EXPECT_EQ(charactersWhere(32, 126, [](int c) { return inkIn(font2, c, 15, 15); }), "");
    EXPECT_EQ(charactersWhere(32, 126, [](int c) { return inkIn(font2, c, 0, 15, 0x01); }), "_");
}

TEST(Font2, CapitalsAndDigitsAreNineRowsTall)
{
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        EXPECT_EQ(firstInkedRow(font2, c), 3) << c;
        EXPECT_EQ(lastInkedRow(font2, c), 11) << c;
    }
}

// No ascenders: every lower-case letter starts on the x-height's top row; only the
// descenders go below row 11, down to row 14.
TEST(Font2, LowerCaseStaysInTheXHeightAndDescenders)
{
    const std::string descending = "gjpqy";
    for (char c = 'a'; c <= 'z'; ++c) {
        EXPECT_EQ(firstInkedRow(font2, c), 5) << c;
        EXPECT_TRUE(inkIn(font2, c, 11, 11)) << c << " stands on row 11";
        EXPECT_EQ(lastInkedRow(font2, c), descending.find(c) != std::string::npos ? 14 : 11) << c;
    }
}

// A line that leaves the cell must meet the same line in the next cell: single lines are
// bits 4..3 and row 7, double lines bits 5 and 2 and rows 6 and 8.
TEST(Font2, BoxDrawingLinesMeetTheirNeighbours)
{
    const unsigned edgeRow[] = {0x00, 0x18, 0x24};
    const unsigned edgeColumn[] = {0, 1u << 7, 1u << 6 | 1u << 8};
    auto column = [](int c, int bit) {
        unsigned rows = 0;
        for (int r = 0; r < 16; ++r)
            rows |= unsigned((font2[c][r] >> bit) & 1) << r;
        return rows;
    };
    for (const BoxArms& b : boxDrawingArms) {
        EXPECT_EQ(font2[b.c][0], edgeRow[b.up]) << "top edge of " << b.c;
        EXPECT_EQ(font2[b.c][15], edgeRow[b.down]) << "bottom edge of " << b.c;
        EXPECT_EQ(column(b.c, 7), edgeColumn[b.left]) << "left edge of " << b.c;
        EXPECT_EQ(column(b.c, 0), edgeColumn[b.right]) << "right edge of " << b.c;
    }
}

TEST(Font2, CommittedTableIsWhatMakeFontsMakesOfThePicture)
{
    EXPECT_TRUE(toolRemakesCommittedFiles("make_fonts", {repositoryPath("tools/fonts/font2.txt"), "OUT/src/font2_glyphs.inc"},
                                          {"src/font2_glyphs.inc"}));
}

}  // namespace
