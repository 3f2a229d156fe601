// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// font1's glyphs against the shapes the font promises, and its committed table against the picture.
#include <gtest/gtest.h>

#include <string>

#include "fonts.h"
#include "support/asset_tools.h"
#include "support/glyphs.h"

namespace {

// Shapes that are their own mirror image are drawn so, about the middle of the seven columns
// the text drawers show (bits 7..1; bit 0 stays blank).
TEST(Font1, SymmetricShapesAreMirroredAboutTheMiddleColumn)
{
    const std::string shapes = std::string("\3") + "AHMOUVWXovwx8";
    for (char c : shapes)
        for (int r = 0; r < 16; ++r) {
            const unsigned row = font1[static_cast<unsigned char>(c)][r];
            unsigned mirrored = 0;
            for (int bit = 1; bit <= 7; ++bit)
                mirrored |= ((row >> bit) & 1u) << (8 - bit);
            EXPECT_EQ(row, mirrored) << "glyph " << int(static_cast<unsigned char>(c)) << " row " << r;
        }
}

// "$" stands in the message for s-cedilla: the scroller, which leaves out rows 0..1, shows
// it as an S with a tail. Its rows 2..11 are the S, and the rest is its stroke.
TEST(Font1, DollarIsTheSWithAStrokeThroughIt)
{
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(font1['$'][r], r >= 2 && r <= 11 ? font1['S'][r] : r <= 13 ? 0x18 : 0x00) << "row " << r;
}

// The NUL's glyph, shown between two passes of the message, and glyph 255 are a single
// dot, in what the scroller draws (rows 2..14, bits 7..1).
TEST(Font1, NulAndGlyph255AreSingleDots)
{
    for (int c : {0, 255}) {
        int dots = 0;
        for (int r = 0; r < 16; ++r)
            for (int bit = 0; bit < 8; ++bit)
                dots += (font1[c][r] >> bit) & 1;
        EXPECT_EQ(dots, 1) << "glyph " << c;
        EXPECT_TRUE(inkIn(font1, c, 2, 14, 0xFE)) << "glyph " << c;
    }
}

TEST(Font1, EveryGlyphButSpaceHasInk)
{
    EXPECT_EQ(charactersWhere(0, 255, [](int c) { return !inkIn(font1, c, 0, 15); }), "<32>");
}

TEST(Font1, PrintableAsciiKeepsToTheDrawnRowsAndColumns)
{
    EXPECT_EQ(charactersWhere(32, 126, [](int c) { return inkIn(font1, c, 0, 1); }), "\"$'^`");
    EXPECT_EQ(charactersWhere(32, 126, [](int c) { return inkIn(font1, c, 15, 15); }), "");
    EXPECT_EQ(charactersWhere(32, 126,
                              [](int c) {
                                  for (int r = 0; r < 16; ++r)
                                      if (font1[c][r] & 1)
                                          return true;
                                  return false;
                              }),
              "m");
}

TEST(Font1, CapitalsAndDigitsStandOnRows2To11)
{
    const std::string tall = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char c : tall) {
        EXPECT_EQ(firstInkedRow(font1, c), 2) << c;
        EXPECT_EQ(lastInkedRow(font1, c), c == 'Q' ? 13 : 11) << c;
    }
}

// x-height rows 5..11: ascenders and the dots of i and j start higher, descenders reach row 14.
TEST(Font1, LowerCaseSharesOneXHeight)
{
    const std::string above = "bdfhijklt", below = "gjpqy";
    for (char c = 'a'; c <= 'z'; ++c) {
        const int top = firstInkedRow(font1, c);
        if (above.find(c) != std::string::npos) {
            EXPECT_GE(top, 2) << c;
            EXPECT_LT(top, 5) << c;
        } else {
            EXPECT_EQ(top, 5) << c;
        }
        EXPECT_TRUE(font1[int(c)][5] && font1[int(c)][11]) << c << " fills the x-height";
        EXPECT_EQ(lastInkedRow(font1, c), below.find(c) != std::string::npos ? 14 : 11) << c;
    }
}

// The accent sits in its own rows (0..1 over capitals, 1..4 over lower case, 12..14 for the
// cedilla); every other row is the plain letter's.
TEST(Font1, AccentedLettersAreTheirBaseLetterPlusAnAccent)
{
    struct Accented { int c; char base; int from, to; };
    const Accented letters[] = {
        {128, 'C', 12, 14}, {129, 'u', 1, 4}, {130, 'e', 1, 4}, {131, 'a', 1, 4}, {132, 'a', 1, 4},
        {133, 'a', 1, 4},   {134, 'a', 1, 4}, {135, 'c', 12, 14}, {136, 'e', 1, 4}, {137, 'e', 1, 4},
        {138, 'e', 1, 4},   {139, 'i', 1, 4}, {140, 'i', 1, 4},  {141, 'i', 1, 4}, {142, 'A', 0, 1},
        {143, 'A', 0, 1},   {144, 'E', 0, 1}, {147, 'o', 1, 4},  {148, 'o', 1, 4}, {149, 'o', 1, 4},
        {150, 'u', 1, 4},   {151, 'u', 1, 4}, {152, 'y', 1, 4},  {153, 'O', 0, 1}, {154, 'U', 0, 1},
        {160, 'a', 1, 4},   {161, 'i', 1, 4}, {162, 'o', 1, 4},  {163, 'u', 1, 4}, {164, 'n', 1, 4},
        {165, 'N', 0, 1},
    };
    for (const Accented& l : letters) {
        bool differs = false;
        for (int r = 0; r < 16; ++r) {
            if (r < l.from || r > l.to)
                EXPECT_EQ(font1[l.c][r], font1[int(l.base)][r]) << "glyph " << l.c << " row " << r;
            else
                differs = differs || font1[l.c][r] != font1[int(l.base)][r];
        }
        EXPECT_TRUE(differs && inkIn(font1, l.c, l.from, l.to)) << "glyph " << l.c << " has no accent";
    }
}

// Lines run to the cell's edges where they continue into the next cell: a single line is
// two pixels wide in the middle (bits 4..3, rows 7..8), a double line two such strokes
// (bits 6..5 and 2..1, rows 5..6 and 9..10).
TEST(Font1, BoxDrawingLinesMeetTheirNeighbours)
{
    const unsigned edgeRow[] = {0x00, 0x18, 0x66};
    const unsigned edgeColumn[] = {0, 1u << 7 | 1u << 8, 1u << 5 | 1u << 6 | 1u << 9 | 1u << 10};
    auto column = [](int c, int bit) {
        unsigned rows = 0;
        for (int r = 0; r < 16; ++r)
            rows |= unsigned((font1[c][r] >> bit) & 1) << r;
        return rows;
    };
    for (const BoxArms& b : boxDrawingArms) {
        EXPECT_EQ(font1[b.c][0], edgeRow[b.up]) << "top edge of " << b.c;
        EXPECT_EQ(font1[b.c][15], edgeRow[b.down]) << "bottom edge of " << b.c;
        EXPECT_EQ(column(b.c, 7), edgeColumn[b.left]) << "left edge of " << b.c;
        EXPECT_EQ(column(b.c, 0), edgeColumn[b.right]) << "right edge of " << b.c;
    }
}

TEST(Font1, SolidBlocksFillTheirPartOfTheCell)
{
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(font1[219][r], 0xFF) << "full block row " << r;
        EXPECT_EQ(font1[220][r], r >= 8 ? 0xFF : 0x00) << "lower half row " << r;
        EXPECT_EQ(font1[221][r], 0xF0) << "left half row " << r;
        EXPECT_EQ(font1[222][r], 0x0F) << "right half row " << r;
        EXPECT_EQ(font1[223][r], r < 8 ? 0xFF : 0x00) << "upper half row " << r;
    }
}

// Light, medium and dark shade: a quarter, half and three quarters of the cell, spread over
// every row and every column so that a shaded area has no stripes.
TEST(Font1, ShadesCoverTheWholeCellEvenly)
{
    for (int shade = 1; shade <= 3; ++shade) {
        const int c = 175 + shade;
        int inked = 0;
        unsigned columns = 0;
        for (int r = 0; r < 16; ++r) {
            EXPECT_NE(font1[c][r], 0) << "glyph " << c << " row " << r;
            columns |= font1[c][r];
            for (int bit = 0; bit < 8; ++bit)
                inked += (font1[c][r] >> bit) & 1;
        }
        EXPECT_EQ(columns, 0xFFu) << "glyph " << c;
        EXPECT_EQ(inked, 32 * shade) << "glyph " << c;
    }
}

TEST(Font1, CommittedTableIsWhatMakeFontsMakesOfThePicture)
{
    EXPECT_TRUE(toolRemakesCommittedFiles("make_fonts", {repositoryPath("tools/fonts/font1.txt"), "OUT/src/font1_glyphs.inc"},
                                          {"src/font1_glyphs.inc"}));
}

}  // namespace
