// font2's glyphs against the shapes the font promises, and its committed table against the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "fonts.h"

namespace {

// Checks the font2 table, in which each character has 16 rows of one byte, bit 7 at the left edge
// and bit 0 at the right. Small helpers find the inked rows of a glyph and list the characters
// that have a property, so a failed comparison names the offending ones. The tests go from two
// exact glyphs through rules for groups of characters to the joins of the box-drawing lines. The
// last one runs the make_fonts tool and compares its output with the committed table.
bool inked(int c, int fromRow, int toRow, unsigned char bits = 0xFF)
{
    for (int r = fromRow; r <= toRow; ++r)
        if (font2[c][r] & bits)
            return true;
    return false;
}

// Returns -1 for a blank glyph, which matches none of the rows the tests expect.
int firstRow(int c)
{
    for (int r = 0; r < 16; ++r)
        if (font2[c][r])
            return r;
    return -1;
}

int lastRow(int c)
{
    for (int r = 15; r >= 0; --r)
        if (font2[c][r])
            return r;
    return -1;
}

// The characters of from..to that have a property, as a string (non-ASCII ones as "<N>").
template <typename Property>
std::string charactersWhere(int from, int to, Property has)
{
    std::string found;
    // The space and code 127 are also written as numbers, so a blank cannot go unseen in the
    // result.
    for (int c = from; c <= to; ++c)
        if (has(c))
            found += c > 32 && c < 127 ? std::string(1, char(c)) : "<" + std::to_string(c) + ">";
    return found;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string and no error, so callers must check for
    // that.
    text << in.rdbuf();
    return text.str();
}

TEST(Font2, TellingGlyphsByteForByte)
{
    struct Glyph { int c; unsigned char rows[16]; };
    const Glyph glyphs[] = {
        {'A', {0x00, 0x00, 0x00, 0x7C, 0x64, 0x64, 0xFE, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2, 0x00, 0x00, 0x00, 0x00}},
        {'S', {0x00, 0x00, 0x00, 0xFE, 0xC2, 0xC0, 0xFE, 0x0E, 0x0E, 0x0E, 0x8E, 0xFE, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Glyph& g : glyphs)
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(font2[g.c][r], g.rows[r]) << "glyph " << g.c << " row " << r;
}

TEST(Font2, OnlyNulSpaceAndNoBreakSpaceAreBlank)
{
    // The list is in code order and compared whole, so both an unexpected blank and a missing one
    // fail.
    EXPECT_EQ(charactersWhere(0, 255, [](int c) { return !inked(c, 0, 15); }), "<0><32><255>");
}

// No drawer shows row 15 or bit 0, and rows 0..1 are the accents' place.
TEST(Font2, PrintableAsciiKeepsToTheDrawnRowsAndColumns)
{
    EXPECT_EQ(charactersWhere(32, 126, [](int c) { return inked(c, 0, 1); }), "");
    EXPECT_EQ(charactersWhere(32, 126, [](int c) { return inked(c, 15, 15); }), "");
    // The underscore is the one character here that may, and must, set bit 0.
    EXPECT_EQ(charactersWhere(32, 126, [](int c) { return inked(c, 0, 15, 0x01); }), "_");
}

TEST(Font2, CapitalsAndDigitsAreNineRowsTall)
{
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        EXPECT_EQ(firstRow(c), 3) << c;
        EXPECT_EQ(lastRow(c), 11) << c;
    }
}

// No ascenders: every lower-case letter starts on the x-height's top row; only the
// descenders go below row 11, down to row 14.
TEST(Font2, LowerCaseStaysInTheXHeightAndDescenders)
{
    const std::string descending = "gjpqy";
    for (char c = 'a'; c <= 'z'; ++c) {
        EXPECT_EQ(firstRow(c), 5) << c;
        // Needed for the descenders, whose last row, 14, says nothing about row 11.
        EXPECT_TRUE(inked(c, 11, 11)) << c << " stands on row 11";
        EXPECT_EQ(lastRow(c), descending.find(c) != std::string::npos ? 14 : 11) << c;
    }
}

// A line that leaves the cell must meet the same line in the next cell: single lines are
// bits 4..3 and row 7, double lines bits 5 and 2 and rows 6 and 8.
TEST(Font2, BoxDrawingLinesMeetTheirNeighbours)
{
    // Arms up, down, left, right: 0 none, 1 single, 2 double.
    struct Box { int c, up, down, left, right; };
    // For example, 181 has single arms up and down and a double one to the left: rows 0 and 15
    // must be 0x18, column 7 must be 0x140 and column 0 must be empty.
    const Box boxes[] = {
        {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
        {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
        {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
        {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
        {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
        {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
        {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
        {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
    };
    // Both edge tables are indexed by the kind of arm, 0 to 2.
    const unsigned edgeRow[] = {0x00, 0x18, 0x24};
    const unsigned edgeColumn[] = {0, 1u << 7, 1u << 6 | 1u << 8};
    // Turns one pixel column into a number with row r at bit r, so a line in rows 6 and 8 reads as
    // 0x140.
    auto column = [](int c, int bit) {
        unsigned rows = 0;
        for (int r = 0; r < 16; ++r)
            rows |= unsigned((font2[c][r] >> bit) & 1) << r;
        return rows;
    };
    // The comparisons are exact, so an edge without an arm must be blank and a stray pixel beside
    // a line fails as well. The inside of the cell is not checked.
    for (const Box& b : boxes) {
        EXPECT_EQ(font2[b.c][0], edgeRow[b.up]) << "top edge of " << b.c;
        EXPECT_EQ(font2[b.c][15], edgeRow[b.down]) << "bottom edge of " << b.c;
        EXPECT_EQ(column(b.c, 7), edgeColumn[b.left]) << "left edge of " << b.c;
        EXPECT_EQ(column(b.c, 0), edgeColumn[b.right]) << "right edge of " << b.c;
    }
}

TEST(Font2, CommittedTableIsWhatMakeFontsMakesOfThePicture)
{
    // The build name and process id keep test programs running at the same time from writing to
    // the same file.
    const std::string made = ::testing::TempDir() + "font2_glyphs_" + DEMO_BUILD_NAME + "_" +
                             std::to_string(getpid()) + ".inc";
    // The quotes keep paths with spaces whole in the shell that std::system starts.
    const std::string command = std::string("\"") + DEMO_TOOLS_DIR + "/make_fonts\" \"" + DEMO_SOURCE_DIR +
                                "/tools/fonts/font2.txt\" \"" + made + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string committed = readFile(std::string(DEMO_SOURCE_DIR) + "/src/font2_glyphs.inc");
    // Two unreadable files would both read as empty and compare equal, so the committed one must
    // have content.
    EXPECT_FALSE(committed.empty());
    // Comparing inside EXPECT_TRUE keeps both whole tables out of the failure message.
    EXPECT_TRUE(readFile(made) == committed)
        << "src/font2_glyphs.inc is stale: run make_fonts tools/fonts/font2.txt src/font2_glyphs.inc";
    // Reached after a mismatch too, because the EXPECT checks do not leave the test.
    std::remove(made.c_str());
}

}  // namespace
