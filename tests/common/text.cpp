// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// putText and putLargeText on an off-screen screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "fonts.h"
#include "support/offscreen.h"

namespace {

const uint16_t background = 0x0841;
const int colour = 0xF81F;

typedef std::set<std::pair<int, int> > Pixels;

// The drawing rule: bits 7..1 of glyph rows 0..14 at x offsets 1..7 of 8-pixel cells, each
// glyph row on `height` pixel rows, whatever falls off the screen dropped.
Pixels ruleInk(int x, int y, const std::string& text, Font font, int height)
{
    Pixels ink;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        for (int r = 0; r < 15; ++r)
            for (int bit = 7; bit >= 1; --bit)
                if ((font[c][r] >> bit) & 1)
                    for (int j = 0; j < height; ++j) {
                        const int px = x + 8 * int(i) + 8 - bit, py = y + height * r + j;
                        if (px >= 0 && px < 320 && py >= 0 && py < 240)
                            ink.insert({px, py});
                    }
    }
    return ink;
}

// Every pixel of the screen is the colour where ink is expected and untouched elsewhere.
void expectScreen(const OffscreenScreen& surface, const Pixels& ink, const std::string& what)
{
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint16_t want = ink.count({x, y}) ? colour : background;
            if (surface.at(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << surface.at(x, y)
                              << ", expected " << want;
        }
    EXPECT_EQ(wrong, 0) << what;
}

bool inked(const OffscreenScreen& surface, int x, int y)
{
    return surface.at(x, y) == colour;
}

// "A" of font1, row bytes 0..15, as the font fixes it.
const unsigned char glyphA[16] = {0x00, 0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE,
                                  0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};

TEST(PutText, DrawsTheGlyphOnePixelRightOfItsCellWithoutBit0OrRow15)
{
    OffscreenScreen surface;
    surface.fill(background);
    putText(0, 0, "A", font1, colour);

    Pixels ink;
    for (int r = 0; r < 15; ++r)
        for (int bit = 7; bit >= 1; --bit)
            if ((glyphA[r] >> bit) & 1)
                ink.insert({8 - bit, r});
    expectScreen(surface, ink, "\"A\" at (0, 0)");

    for (int x : {3, 4, 5})
        EXPECT_TRUE(inked(surface, x, 2)) << "apex at x " << x;
    for (int x = 1; x <= 7; ++x)
        EXPECT_TRUE(inked(surface, x, 7)) << "crossbar at x " << x;
    for (int y = 0; y < 240; ++y)
        EXPECT_FALSE(inked(surface, 0, y)) << "column 0, row " << y;
    for (int x = 0; x < 320; ++x)
        EXPECT_FALSE(inked(surface, x, 15)) << "row 15, x " << x;
}

TEST(PutLargeText, DrawsEveryGlyphRowOnTwoPixelRows)
{
    OffscreenScreen surface;
    surface.fill(background);
    putLargeText(0, 0, "A", font1, colour);

    Pixels ink;
    for (int j = 0; j < 30; ++j)
        for (int bit = 7; bit >= 1; --bit)
            if ((glyphA[j / 2] >> bit) & 1)
                ink.insert({8 - bit, j});
    expectScreen(surface, ink, "large \"A\" at (0, 0)");

    for (int y : {4, 5})
        for (int x : {3, 4, 5})
            EXPECT_TRUE(inked(surface, x, y)) << "apex at (" << x << ", " << y << ")";
    for (int y : {14, 15})
        for (int x = 1; x <= 7; ++x)
            EXPECT_TRUE(inked(surface, x, y)) << "crossbar at (" << x << ", " << y << ")";
}

// Texts against the rule, through both drawers: cells advance by 8, bytes of 128 and over
// pick the upper glyphs, and pixels off the screen are dropped one by one.
TEST(PutText, FollowsTheRuleForWholeTexts)
{
    struct Case { int x, y; std::string text; };
    const std::string fortyOne = std::string(40, 'A') + "\xDB";
    const Case cases[] = {
        {0, 0, ""},
        {0, 0, " "},
        {0, 0, "\xDB"},                      // the full block: x 1..7, rows 0..14
        {17, 100, "Am$\x03\x80\xB0\xC5\xFF"},
        {0, 0, fortyOne},                   // character 40 starts at x 320
        {-8, 50, "\xDB" "A"},               // the block is off the left edge entirely
        {-4, 50, "\xDB"},                   // straddles the left edge: x 0..3 remain
        {316, 231, "\xDB\xDB"},             // straddles the right and bottom edges
        {100, -10, "A\xDB"},                // straddles the top edge
    };
    OffscreenScreen surface;
    for (const Case& c : cases) {
        for (int height = 1; height <= 2; ++height) {
            surface.fill(background);
            (height == 1 ? putText : putLargeText)(c.x, c.y, c.text.c_str(), font1, colour);
            expectScreen(surface, ruleInk(c.x, c.y, c.text, font1, height),
                         std::string(height == 1 ? "putText" : "putLargeText") + " at " + std::to_string(c.x) +
                             ", " + std::to_string(c.y) + ", text of " + std::to_string(c.text.size()));
        }
    }
}

TEST(PutText, NothingForEmptyTextSpaceOrTextPastTheRightEdge)
{
    OffscreenScreen surface;
    surface.fill(background);
    putText(0, 0, "", font1, colour);
    putLargeText(0, 0, "", font1, colour);
    putText(0, 0, "   ", font1, colour);
    putLargeText(0, 0, "   ", font1, colour);
    putText(0, 100, (std::string(40, ' ') + "\xDB\xDB").c_str(), font1, colour);
    putLargeText(0, 100, (std::string(40, ' ') + "\xDB\xDB").c_str(), font1, colour);
    EXPECT_EQ(surface.countNot(background), 0);
}

TEST(PutText, CharacterBytesFrom128SelectTheUpperGlyphs)
{
    OffscreenScreen surface;
    surface.fill(background);
    putText(0, 0, "\xDB", font1, colour);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= 8; ++x)
            EXPECT_EQ(inked(surface, x, y), x >= 1 && x <= 7 && y <= 14) << "(" << x << ", " << y << ")";
    EXPECT_EQ(surface.countNot(background), 7 * 15);
}

// m's right leg is two pixels wide in the font, but bit 0 is never drawn.
TEST(PutText, LowerCaseMHasAOnePixelRightLeg)
{
    OffscreenScreen surface;
    surface.fill(background);
    putText(0, 0, "m", font1, colour);
    for (int y = 7; y <= 11; ++y)
        for (int x = 0; x <= 8; ++x)
            EXPECT_EQ(inked(surface, x, y), x == 1 || x == 2 || x == 4 || x == 5 || x == 7)
                << "(" << x << ", " << y << ")";
}

TEST(PutText, DrawsFromTheFontItIsGiven)
{
    static unsigned char font[256][16];
    for (int r = 0; r < 16; ++r)
        font['a'][r] = static_cast<unsigned char>(0x80 >> (r % 8));
    OffscreenScreen surface;
    surface.fill(background);
    putText(8, 8, "a", font, colour);
    expectScreen(surface, ruleInk(8, 8, "a", font, 1), "own font");
    EXPECT_EQ(surface.countNot(background), 14);
}

}  // namespace
