// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// One frame in-process, through the real start-up: what it paints and what it leaves alone.
// The frames are drawn on a centred screen (support/offscreen.h), whose picture only the
// lock reaches: what a frame draws while the screen is unlocked shows up as a wrong picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <vector>

#include "assets.h"
#include "message.h"
#include "music.h"
#include "runtime.h"
#include "screen.h"
#include "support/bmp.h"
#include "support/offscreen.h"
#include "support/program.h"

namespace {

constexpr uint16_t marker = 0x0821;  // left on the screen before the frame
const uint16_t sky = rgb565(60, 80, 150);
const uint16_t logoGreen = rgb565(0x20, 0xC0, 0x40);

// libmikmod cannot register its loaders twice in one process, so the intro starts once
// for all the tests here and each test goes on from the frame the last one left.
class Frame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        TempFolder folder;
        // A flat heightmap of height 0: rows start at y = 60 and the nearest visible row
        // ends at the bottom edge, so the landscape paints columns 74.. of rows 60..239.
        writeFile(folder.file("hm.dat"), encodeBmp(heightMapImage(300, 300, [](int, int) { return uint8_t(0); })));
        BmpImage logo = solidImage(150, 240, 0xFF00FF);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                logo.pixels[size_t(y) * 150 + x] = 0x20C040;
        writeFile(folder.file("gfx.dat"), encodeBmp(logo));
        char previous[4096];
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
        intro = new Intro;
        startIntro(*intro);
        ASSERT_EQ(chdir(previous), 0);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->format->BitsPerPixel, 16);
        ASSERT_EQ(screen->format->Rmask, 0xF800u);
        centred = new OffscreenScreen(PixelLayout::rgb565, 0, Reach::onlyWhileLocked);
    }
    static void TearDownTestSuite()
    {
        delete centred;
        SDL_Quit();
        stopMusic();
        screen = nullptr;
        delete intro;
    }

    uint16_t at(int x, int y) const { return centred->at(x, y); }
    void fillScreen(uint16_t value) { centred->fill(value); }

    std::vector<uint16_t> pixels() const
    {
        std::vector<uint16_t> all;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                all.push_back(at(x, y));
        return all;
    }

    void setPixels(const std::vector<uint16_t>& all)
    {
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                centred->set(x, y, all[y * 320 + x]);
    }

    static Intro* intro;
    static OffscreenScreen* centred;
};

Intro* Frame::intro = nullptr;
OffscreenScreen* Frame::centred = nullptr;

TEST_F(Frame, StartsAt51AndPaintsSkyLandscapeAndLogoAndLeavesTheRestAlone)
{
    EXPECT_EQ(intro->frameCounter, 51);
    fillScreen(marker);
    const FrameCounter before = intro->frameCounter;
    ASSERT_TRUE(runFrame(*intro));
    EXPECT_EQ(intro->frameCounter, before + 2);

    // The logo's opaque square is in front of the sky.
    EXPECT_EQ(at(0, 0), logoGreen);
    EXPECT_EQ(at(39, 39), logoGreen);
    // Where the logo is see-through, the sky band shows across all its rows.
    for (int y = 0; y < 60; ++y) {
        EXPECT_EQ(at(40, y), sky) << y;
        EXPECT_EQ(at(319, y), sky) << y;
    }
    // The landscape covers its area below the sky band (height 0, sample 0: colour 0x00AA).
    EXPECT_EQ(at(74, 60), 0x00AA);
    EXPECT_EQ(at(319, 239), 0x00AA);
    EXPECT_EQ(at(200, 150), 0x00AA);
    // Nothing paints columns 0..73 below the sky band where the logo is see-through,
    // and the scroller is still empty in the first frame.
    for (int y = 60; y < 240; ++y)
        for (int x = 40; x < 74; ++x)
            ASSERT_EQ(at(x, y), marker) << x << "," << y;
    EXPECT_EQ(at(73, 239), marker);

    fillScreen(marker);
    ASSERT_TRUE(runFrame(*intro));
    EXPECT_EQ(intro->frameCounter, before + 4);
    EXPECT_EQ(at(50, 100), marker);
    EXPECT_EQ(at(50, 10), sky);
}

TEST_F(Frame, EscapeEndsTheFrameBeforeAnythingIsDrawnOverTheLandscape)
{
    fillScreen(marker);
    SDL_Event escape = {};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    EXPECT_FALSE(runFrame(*intro));
    // Sky and landscape were drawn, the logo was not.
    EXPECT_EQ(at(0, 0), sky);
    EXPECT_EQ(at(200, 150), 0x00AA);
}

// Over the flat landscape, a flake at (x, y) shows white at column
// 320 - (x + 2 pathCol[t]) mod 270 of row y, and buffer column c + 3 of the scroller moves
// to c and shows its row r at x = 130 + c, y = 200 + r + wave[(frameCounter + r) mod 50];
// everything else is as the first test has it. Drawn while the screen is unlocked, they
// would land elsewhere.
TEST_F(Frame, SnowAndScrollerLandInThePictureWhereTheirRulesPutThem)
{
    const FrameCounter counter = intro->frameCounter + 2;
    const MotionTables& tables = intro->motion;
    const int shift = 2 * tables.pathCol[counter % 15000];
    const auto flakeAt = [&](int column, int y) { return Snowflake{((320 - column - shift) % 270 + 270) % 270, y, 1}; };
    for (Snowflake& flake : intro->flakes)
        flake = Snowflake{100, -500, 1};
    intro->flakes[0] = flakeAt(200, 100);
    intro->flakes[1] = flakeAt(300, 30);
    intro->flakes[2] = flakeAt(80, 239);
    std::fill(std::begin(intro->scroller.scrollBuf), std::end(intro->scroller.scrollBuf), 0);
    intro->scroller.scrollPos = scrollText;  // a space, should the glyph step be due
    const struct { int column, row; uint16_t ink; } cells[] = {{63, 0, 0x1234}, {103, 25, 0x5678}, {3, 12, 0x0F0F}};
    for (const auto& cell : cells)
        intro->scroller.scrollBuf[scrollRows * cell.column + cell.row] = cell.ink;

    fillScreen(marker);
    ASSERT_TRUE(runFrame(*intro));
    ASSERT_EQ(intro->frameCounter, counter);

    std::vector<uint16_t> expected(320 * 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            expected[y * 320 + x] = x < 40 && y < 40 ? logoGreen : y < 60 ? sky : x >= 74 ? 0x00AA : marker;
    expected[100 * 320 + 200] = expected[30 * 320 + 300] = expected[239 * 320 + 80] = 0xFFFF;
    for (const auto& cell : cells) {
        const int x = 130 + cell.column - 3, y = 200 + cell.row + tables.wave[(counter + cell.row) % 50];
        expected[y * 320 + x] = cell.ink;
    }
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (at(x, y) != expected[y * 320 + x] && ++wrong <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << "): " << std::hex << at(x, y) << " instead of "
                              << expected[y * 320 + x];
    EXPECT_EQ(wrong, 0);
}

// The picture depends only on frameCounter mod 15000 and the state: frames run on from
// just below the 32-bit limit and across it match, pixel for pixel, the frames run from the
// same state with a small counter of the same residue, and leave the same state behind.
TEST_F(Frame, FramesPastThe32BitLimitMatchTheFramesOfTheSameResidue)
{
    // The shipped heightmap, so that the landscape follows the path.
    SDL_Surface* const flat = intro->heightMap;
    SDL_Surface* const shipped = loadBitmap(DEMO_SOURCE_DIR "/data/hm.dat");
    ASSERT_NE(shipped, nullptr);
    intro->heightMap = shipped;
    // Letters in the scroller, and flakes spread over the screen, some about to respawn.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(runFrame(*intro));
    for (int i = 0; i < flakeCount; ++i) {
        intro->flakes[i].x = (i * 53) % 330 - 5;
        intro->flakes[i].y = (i * 37) % 250 - 5;
    }

    const FrameCounter high = FrameCounter(INT_MAX) - 40;  // odd, as the counter always is
    const FrameCounter low = high % 15000 + 15000;
    const std::unique_ptr<Intro> start(new Intro(*intro));
    const std::vector<uint16_t> startScreen = pixels();
    const int frames = 60;  // the 21st crosses the limit
    // Both runs draw the same rand() numbers for the flakes that respawn.
    auto run = [&](FrameCounter counter) {
        *intro = *start;
        intro->frameCounter = counter;
        setPixels(startScreen);
        srand(20240601);
        std::vector<std::vector<uint16_t>> shown;
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(runFrame(*intro));
            shown.push_back(pixels());
        }
        return shown;
    };
    const auto highFrames = run(high);
    const std::unique_ptr<Intro> afterHigh(new Intro(*intro));
    const auto lowFrames = run(low);

    EXPECT_GT(afterHigh->frameCounter, FrameCounter(INT_MAX));
    EXPECT_EQ(afterHigh->frameCounter, high + 2 * frames);
    EXPECT_NE(highFrames[0], highFrames[1]) << "the frames should move";
    for (int i = 0; i < frames; ++i)
        EXPECT_TRUE(highFrames[i] == lowFrames[i]) << "frame " << i + 1 << ", counter " << high + 2 * (i + 1);
    for (int i = 0; i < flakeCount; ++i) {
        EXPECT_EQ(afterHigh->flakes[i].x, intro->flakes[i].x) << "flake " << i;
        EXPECT_EQ(afterHigh->flakes[i].y, intro->flakes[i].y) << "flake " << i;
        EXPECT_EQ(afterHigh->flakes[i].speed, intro->flakes[i].speed) << "flake " << i;
    }
    EXPECT_TRUE(std::equal(std::begin(afterHigh->scroller.scrollBuf), std::end(afterHigh->scroller.scrollBuf),
                           std::begin(intro->scroller.scrollBuf)));
    EXPECT_EQ(afterHigh->scroller.scrollPos, intro->scroller.scrollPos);

    intro->heightMap = flat;
    SDL_FreeSurface(shipped);
}

}  // namespace
