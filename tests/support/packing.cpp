// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
#include "support/packing.h"

#include <gtest/gtest.h>

#include <random>

#include "scroller.h"
#include "screen.h"
#include "support/landscape_map.h"

namespace {

// Draws or packs colours on a screen of one layout and compares the results with those of the
// wanted packing. Each check first creates an OffscreenScreen, whose constructor captures the
// colour format, and only then calls the code that packs. Literal tables fix selected values,
// while the pack helper and the reference landscape cover whole rows and frames. The screen and
// the packing are separate arguments because a build may pack 5-6-5 on a screen of another format.
uint16_t pack(PixelLayout packing, int r, int g, int b)
{
    return packing == PixelLayout::rgb565 ? rgb565(r, g, b) : rgb555(r, g, b);
}

const char* name(PixelLayout layout)
{
    return layout == PixelLayout::rgb565 ? "5-6-5" : layout == PixelLayout::rgb555 ? "5-5-5" : "BGR 5-6-5";
}

}  // namespace

void expectRgb2valuePacks(PixelLayout screen, PixelLayout packing)
{
    struct Case {
        int r, g, b;
        int rgb565, rgb555;
    };
    // 78,158,158 in 5-5-5 is 9 << 10 | 19 << 5 | 19 = 0x2673. 7,3,7 gives 0 because each part is
    // below its first step.
    const Case cases[] = {
        {60, 80, 150, 0x3A92, 0x1D52}, {255, 255, 255, 0xFFFF, 0x7FFF}, {7, 3, 7, 0x0000, 0x0000},
        {78, 158, 158, 0x4CF3, 0x2673}, {255, 0, 0, 0xF800, 0x7C00},     {0, 255, 0, 0x07E0, 0x03E0},
        {0, 0, 255, 0x001F, 0x001F},
    };
    // Must be alive before RGB2value is called, as its constructor captures the format.
    OffscreenScreen surface(screen);
    for (const Case& c : cases)
        EXPECT_EQ(RGB2value(c.r, c.g, c.b), packing == PixelLayout::rgb565 ? c.rgb565 : c.rgb555)
            << c.r << "," << c.g << "," << c.b << " on a " << name(screen) << " screen";
}

void expectTileColoursPack(PixelLayout screen, PixelLayout packing)
{
    // 5-5-5: red (v >> 3) << 10, green ((v + 20) >> 3) << 5, blue (v + 80) >> 3, ORed unmasked.
    struct Case {
        int v;
        uint16_t rgb565, rgb555;
    };
    // In 5-5-5, going from 235 to 236 takes green from 31 to 32. 32 << 5 is 0x400, a bit that
    // red's 29 << 10 already has set, so the OR loses green and the colour drops from 0x77E7 to
    // 0x7427. Masking or adding the parts would give other values.
    const Case cases[] = {
        {0, 0x00AA, 0x004A},    // 0 | 2 << 5 | 10
        {100, 0x63D6, 0x31F6},  // 12 << 10 | 15 << 5 | 22
        {200, 0xCEE3, 0x6763},  // 25 << 10 | 27 << 5 | 35: blue's bit 5 lands in green
        {235, 0xEFE7, 0x77E7},  // 29 << 10 | 31 << 5 | 39
        {236, 0xE827, 0x7427},  // 29 << 10 | 32 << 5 | 39: green's carry lands in red
        {255, 0xF8A9, 0x7C69},  // 31 << 10 | 34 << 5 | 41
    };
    LandscapeMap map;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v << " on a " << name(screen) << " screen");
        map.set(0, 0, 50);  // y 39, above everything else
        map.set(0, 20, c.v);
        OffscreenScreen surface(screen);
        map.draw();
        EXPECT_EQ(surface.at(74, 39), packing == PixelLayout::rgb565 ? c.rgb565 : c.rgb555);
    }
}

void expectLandscapeFramesPack(PixelLayout screen, PixelLayout packing)
{
    LandscapeMap map;
    // A fixed seed gives the same maps in every run, so a failure can be repeated. The generator
    // runs on across the windows, so each frame gets new heights.
    std::mt19937 random(20240601);
    const int windows[][2] = {{0, 0}, {472, 663}, {499, 999}, {137, 281}, {300, 300}, {33, 472}};
    for (const auto& w : windows) {
        // Any byte, then middling heights that keep most tiles on the screen.
        for (bool middling : {false, true}) {
            // The middling heights lie in 60..159, the others in 0..255.
            for (int i = 0; i < 300 * 300; ++i)
                map.set(i / 300, i % 300, middling ? 60 + int(random() % 100) : int(random() % 256));
            SCOPED_TRACE(testing::Message() << "window " << w[0] << "," << w[1] << (middling ? " middling" : " any")
                                            << " on a " << name(screen) << " screen");
            OffscreenScreen surface(screen);
            // A known value under the frame lets the comparison cover the pixels that the drawing
            // leaves alone, too.
            surface.fill(untouched);
            map.draw(w[0], w[1]);
            const auto expected = referenceLandscape(map.bytes(), w[0], w[1], packing);
            // Every wrong pixel is counted, but only the first three are printed, so a broken
            // frame does not flood the output with up to 76800 failures.
            int wrong = 0;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    if (surface.at(x, y) != expected[y * 320 + x] && ++wrong <= 3)
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << surface.at(x, y) << " instead of "
                                      << expected[y * 320 + x];
            EXPECT_EQ(wrong, 0);
        }
    }
}

void expectScrollerRowColoursPack(PixelLayout screen, PixelLayout packing)
{
    struct Case {
        int k;
        uint16_t rgb565, rgb555;
    };
    // Row 25 is 253,208,208: in 5-6-5, 31 << 11 | 52 << 5 | 26 = 0xFE9A. These literals do not
    // pass through pack, so an error in that helper cannot hide here.
    const Case cases[] = {{0, 0x4CF3, 0x2673}, {1, 0x5514, 0x2A94}, {25, 0xFE9A, 0x7F5A}};
    OffscreenScreen surface(screen);
    Scroller scroller;
    setUpScroller(scroller);
    scroller.scrollPos = "\333";  // the full block: ink in every row and column
    renderNextGlyph(scroller);
    // The buffer is stored column by column, scrollRows cells to each.
    const auto cell = [&](int column, int row) { return scroller.scrollBuf[scrollRows * column + row]; };
    for (const Case& c : cases)
        EXPECT_EQ(cell(189, c.k), packing == PixelLayout::rgb565 ? c.rgb565 : c.rgb555)
            << "row " << c.k << " on a " << name(screen) << " screen";
    // Each row adds 7 to red and 2 to green and blue, checked here for all rows in another column
    // of the glyph.
    for (int k = 0; k < scrollRows; ++k)
        EXPECT_EQ(cell(195, k), pack(packing, 78 + 7 * k, 158 + 2 * k, 158 + 2 * k))
            << "row " << k << " on a " << name(screen) << " screen";
}
