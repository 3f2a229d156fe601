// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The text scroller: glyph steps into the column buffer, the shift, the wave and the wrap,
// driven frame by frame on an off-screen screen the way the frame loop drives them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fonts.h"
#include "message.h"
#include "motion.h"
#include "scroller.h"
#include "support/offscreen.h"
#include "support/motion_tables.h"
#include "support/packing.h"

namespace {

typedef unsigned char GlyphRows[16];

// font1 glyph bytes that the scroller's behaviour is stated with.
const GlyphRows heartGlyph = {0, 0, 0, 0, 0x6C, 0xFE, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0, 0, 0, 0};
const GlyphRows dollarGlyph = {0x18, 0x18, 0x7C, 0xC6, 0xC0, 0xC0, 0x7C, 0x06,
                               0x06, 0x06, 0xC6, 0x7C, 0x18, 0x18, 0x00, 0x00};
const GlyphRows mGlyph = {0, 0, 0, 0, 0, 0xFE, 0xFF, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0, 0, 0, 0};
const GlyphRows nulGlyph = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0};
const GlyphRows spaceGlyph = {0};
const GlyphRows blockGlyph = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

uint16_t rowColour(int k)
{
    return rgb565(78 + 7 * k, 158 + 2 * k, 158 + 2 * k);
}

// Buffer row k shows glyph row 2 + k / 2; bit n of it lands in column 196 - n.
bool inked(const GlyphRows& glyph, int bit, int k)
{
    return (glyph[2 + k / 2] >> bit) & 1;
}

int rowY(int r, FrameCounter frameCounter)
{
    return 200 + r + filledMotionTables().wave[(frameCounter + r) % 50];
}

// The screen the scroller should leave on a black screen in one frame.
struct Picture {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(320 * 240, 0);

    // One glyph column at screen x: rows top to bottom, so a lower buffer row that lands on
    // the same screen row wins.
    void glyphColumn(int x, const GlyphRows& glyph, int bit, FrameCounter frameCounter)
    {
        for (int r = 0; r < 26; ++r)
            if (inked(glyph, bit, r))
                pixels[x + 320 * rowY(r, frameCounter)] = rowColour(r);
    }
    // Glyph bits 7, 6, ... from x onwards, up to and including x = 319.
    void glyph(int x, const GlyphRows& glyph, FrameCounter frameCounter)
    {
        for (int bit = 7; bit >= 1 && x <= 319; --bit, ++x)
            glyphColumn(x, glyph, bit, frameCounter);
    }
};

void expectScreen(const OffscreenScreen& surface, const Picture& picture, int frame)
{
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (surface.at(x, y) != picture.pixels[x + 320 * y] && ++wrong <= 5)
                ADD_FAILURE() << "frame " << frame << " at (" << x << ", " << y << "): got " << std::hex
                              << surface.at(x, y) << ", expected " << picture.pixels[x + 320 * y];
    EXPECT_EQ(wrong, 0) << "frame " << frame;
}

// The scroller's part of the frame loop from start-up on: frame n sees frameCounter 51 + 2n.
struct ScrollerRun {
    ScrollerRun()
    {
        setUpScroller(*scroller);
    }

    // Counter, then the glyph step when due; true when it ran.
    bool beginFrame()
    {
        ++frame;
        frameCounter += 2;
        time = frameTimeOf(frameCounter);
        if (time.glyphStepDue)
            renderNextGlyph(*scroller);
        return time.glyphStepDue;
    }
    void endFrame() { shiftAndDrawScroller(*scroller, filledMotionTables(), time); }
    bool runFrame()
    {
        surface.fill(0);
        const bool stepped = beginFrame();
        endFrame();
        return stepped;
    }

    int& cell(int c, int r) { return scroller->scrollBuf[26 * c + r]; }
    int offset() const { return static_cast<int>(scroller->scrollPos - scrollText); }

    OffscreenScreen surface;
    std::unique_ptr<Scroller> scroller = std::make_unique<Scroller>();
    FrameCounter frameCounter = 51;
    FrameTime time = frameTimeOf(51);
    int frame = 0;
};

TEST(ScrollerTiming, GlyphStepsRunEveryThirdFrameFromTheSecond)
{
    ScrollerRun run;
    for (int frame = 1; frame <= 30; ++frame)
        EXPECT_EQ(run.runFrame(), frame % 3 == 2) << "frame " << frame;
    EXPECT_EQ(run.offset(), 10);
}

// 30 lead-in spaces take glyph steps 1..30 (frames 2..89); step 31, in frame 92, brings
// the first ink, of which bits 7..4 are on screen at once.
TEST(ScrollerTiming, FirstInkShowsInFrame92AtTheRightEdge)
{
    ScrollerRun run;
    for (int frame = 1; frame <= 91; ++frame) {
        run.runFrame();
        ASSERT_EQ(run.surface.countNot(0), 0) << "frame " << frame;
    }
    ASSERT_EQ(run.offset(), 30);
    const unsigned char first = static_cast<unsigned char>(scrollText[30]);
    run.runFrame();
    Picture picture;
    picture.glyph(316, font1[first], run.frameCounter);
    EXPECT_NE(run.surface.countNot(0), 0);
    expectScreen(run.surface, picture, 92);
}

// Every cell of columns 189..195 is written, ink or 0; bit 0 (column 196) and the columns
// the shift owns are not touched.
TEST(ScrollerGlyphStep, WritesGlyphRows2To14TwiceIntoColumns189To195)
{
    struct Case {
        const char* name;
        const char* text;
        const GlyphRows& glyph;
    };
    const Case cases[] = {
        {"heart", "\3", heartGlyph}, {"$", "$", dollarGlyph}, {"m", "m", mGlyph},
        {"space", " ", spaceGlyph},  {"block", "\333", blockGlyph},
    };
    for (const Case& c : cases) {
        ScrollerRun run;
        for (int column = 180; column < 198; ++column)
            for (int r = 0; r < 26; ++r)
                run.cell(column, r) = 0x7777;
        run.scroller->scrollPos = c.text;
        renderNextGlyph(*run.scroller);
        EXPECT_EQ(run.scroller->scrollPos, c.text + 1) << c.name;
        for (int r = 0; r < 26; ++r) {
            for (int column = 189; column <= 195; ++column)
                EXPECT_EQ(run.cell(column, r), inked(c.glyph, 196 - column, r) ? rowColour(r) : 0)
                    << c.name << " column " << column << " row " << r;
            for (int column : {180, 188, 196, 197})
                EXPECT_EQ(run.cell(column, r), 0x7777) << c.name << " column " << column << " row " << r;
        }
    }
}

bool rowHasInk(ScrollerRun& run, int r)
{
    for (int column = 189; column <= 195; ++column)
        if (run.cell(column, r))
            return true;
    return false;
}

TEST(ScrollerGlyphStep, HeartFillsBufferRows4To19)
{
    ScrollerRun run;
    run.scroller->scrollPos = "\3";
    renderNextGlyph(*run.scroller);
    for (int r = 0; r < 26; ++r)
        EXPECT_EQ(rowHasInk(run, r), r >= 4 && r <= 19) << "row " << r;
}

// Glyph rows 0..1 hold the upper stroke; the buffer starts at glyph row 2, the S's top bar.
TEST(ScrollerGlyphStep, DollarKeepsOnlyItsLowerStroke)
{
    ScrollerRun run;
    run.scroller->scrollPos = "$";
    renderNextGlyph(*run.scroller);
    for (int r : {0, 1})
        for (int column = 189; column <= 195; ++column)
            EXPECT_EQ(run.cell(column, r) != 0, column >= 190 && column <= 194) << "row " << r << " column " << column;
    for (int r = 20; r <= 23; ++r)
        for (int column = 189; column <= 195; ++column)
            EXPECT_EQ(run.cell(column, r) != 0, column == 192 || column == 193) << "row " << r << " column " << column;
    EXPECT_FALSE(rowHasInk(run, 24));
    EXPECT_FALSE(rowHasInk(run, 25));
}

// Bit 0 of "m" is its leg's second pixel; the buffer ends at bit 1, so the leg is one wide.
TEST(ScrollerGlyphStep, MHasAOnePixelRightLeg)
{
    ScrollerRun run;
    run.scroller->scrollPos = "m";
    renderNextGlyph(*run.scroller);
    for (int r = 6; r <= 19; ++r) {
        EXPECT_NE(run.cell(195, r), 0) << "row " << r;
        EXPECT_EQ(run.cell(194, r) != 0, r < 10) << "row " << r;  // the leg: glyph rows 7..11
        EXPECT_EQ(run.cell(196, r), 0) << "row " << r;
    }
}

// The NUL's own glyph, a dot, is rendered before the message starts again.
TEST(ScrollerGlyphStep, NulRendersTheDotAndGoesBackToTheFirstByte)
{
    ScrollerRun run;
    run.scroller->scrollPos = scrollText + 915;
    renderNextGlyph(*run.scroller);
    EXPECT_EQ(run.scroller->scrollPos, scrollText);
    for (int column = 189; column <= 195; ++column)
        for (int r = 0; r < 26; ++r)
            EXPECT_EQ(run.cell(column, r), column == 192 && (r == 18 || r == 19) ? rowColour(r) : 0)
                << "column " << column << " row " << r;
}

// On a 5-6-5 screen; on others, each build packs them its own way (support/packing.h).
TEST(ScrollerGlyphStep, RowColoursRunFromTealToPink)
{
    expectScrollerRowColoursPack(PixelLayout::rgb565, PixelLayout::rgb565);
}

// Columns 3..197 move to 0..194 as a whole; 195..197 stay.
TEST(ScrollerShift, MovesTheBufferThreeColumnsLeft)
{
    ScrollerRun run;
    for (int column = 0; column < 198; ++column)
        for (int r = 0; r < 26; ++r)
            run.cell(column, r) = 1 + 26 * column + r;
    shiftAndDrawScroller(*run.scroller, filledMotionTables(), frameTimeOf(53));
    for (int column = 0; column < 198; ++column)
        for (int r = 0; r < 26; ++r)
            ASSERT_EQ(run.cell(column, r), 1 + 26 * (column < 195 ? column + 3 : column) + r)
                << "column " << column << " row " << r;
}

// Buffer row r is drawn at y = 200 + r + wave[(frameCounter + r) mod 50] in every column.
TEST(ScrollerShift, WavesEachRowByItsOwnEntry)
{
    struct Case { FrameCounter frameCounter; int row0Y, row25Y; };
    const Case cases[] = {
        {53, 201, 224},     // frame 1
        {55, 202, 223},     // frame 2
        {83, 196, 229},     // the strip's top and bottom rows
        {20051, 200, 225},  // wave[1] and wave[26] truncate to 0
    };
    for (const Case& c : cases) {
        ScrollerRun run;
        for (int column : {3, 120, 192}) {
            run.cell(column, 0) = 0x1111;
            run.cell(column, 25) = 0x2222;
        }
        shiftAndDrawScroller(*run.scroller, filledMotionTables(), frameTimeOf(c.frameCounter));
        for (int x : {130, 247, 319}) {
            EXPECT_EQ(run.surface.at(x, c.row0Y), 0x1111) << c.frameCounter << " x " << x;
            EXPECT_EQ(run.surface.at(x, c.row25Y), 0x2222) << c.frameCounter << " x " << x;
        }
        EXPECT_EQ(run.surface.countNot(0), 6) << c.frameCounter;
    }
}

// With frameCounter 55, rows 12 and 13 both land on y = 216 (wave 4, then 3): the later
// row is drawn over the earlier one.
TEST(ScrollerShift, LaterRowWinsWhereTwoRowsMeet)
{
    ScrollerRun run;
    run.cell(3, 12) = 0x1212;
    run.cell(3, 13) = 0x1313;
    run.cell(4, 12) = 0x1212;
    shiftAndDrawScroller(*run.scroller, filledMotionTables(), frameTimeOf(55));
    EXPECT_EQ(run.surface.at(130, 216), 0x1313);
    EXPECT_EQ(run.surface.at(131, 216), 0x1212);
    EXPECT_EQ(run.surface.countNot(0), 2);
}

// Over one glyph cycle x = 319 shows the new glyph's bit-4 column, then its bit-1 column,
// then a second copy of bit 1 kept by column 195; the next glyph step wipes both copies.
TEST(ScrollerShift, RightEdgeOverOneGlyphCycle)
{
    ScrollerRun run;
    run.scroller->scrollPos = "$ ";
    ASSERT_FALSE(run.runFrame());
    EXPECT_EQ(run.surface.countNot(0), 0);

    ASSERT_TRUE(run.runFrame());  // frame 2: "$" at x = 316..322
    Picture frame2;
    frame2.glyph(316, dollarGlyph, run.frameCounter);
    expectScreen(run.surface, frame2, 2);

    ASSERT_FALSE(run.runFrame());  // frame 3: whole, at x = 313..319
    Picture frame3;
    frame3.glyph(313, dollarGlyph, run.frameCounter);
    expectScreen(run.surface, frame3, 3);

    ASSERT_FALSE(run.runFrame());  // frame 4: at x = 310..316, the bit-1 copy at 319
    Picture frame4;
    frame4.glyph(310, dollarGlyph, run.frameCounter);
    frame4.glyphColumn(319, dollarGlyph, 1, run.frameCounter);
    expectScreen(run.surface, frame4, 4);

    ASSERT_TRUE(run.runFrame());  // frame 5: a space; "$" alone at x = 307..313
    Picture frame5;
    frame5.glyph(307, dollarGlyph, run.frameCounter);
    expectScreen(run.surface, frame5, 5);
}

// One pass is 916 glyph steps; the gap between passes is 26 spaces, the NUL's dot and the
// 30 lead-in spaces.
TEST(ScrollerPass, WrapsAfterTheNul)
{
    ScrollerRun run;
    struct Step { int frame, offset; bool ink; };
    std::vector<Step> steps;
    while (steps.size() < 916 + 31) {
        const int offset = run.offset();
        if (run.beginFrame()) {
            bool ink = false;
            for (int column = 189; column <= 195; ++column)
                for (int r = 0; r < 26; ++r)
                    ink = ink || run.cell(column, r);
            steps.push_back({run.frame, offset, ink});
        }
        run.endFrame();
    }
    for (size_t i = 0; i < steps.size(); ++i)
        ASSERT_EQ(steps[i].offset, int(i % 916)) << "glyph step " << i + 1;
    EXPECT_EQ(steps[915].frame, 2747);

    const size_t lastText = 888, nextText = 916 + 30;  // 57 glyph steps apart
    EXPECT_TRUE(steps[lastText].ink);
    EXPECT_TRUE(steps[nextText].ink);
    for (size_t i = lastText + 1; i < nextText; ++i)
        EXPECT_EQ(steps[i].ink, i == 915) << "glyph step " << i + 1 << ", byte " << steps[i].offset;
}

}  // namespace
