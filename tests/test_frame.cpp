// One frame in-process, through the real start-up: what it paints and what it leaves alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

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
    }
    static void TearDownTestSuite()
    {
        SDL_Quit();
        stopMusic();
        screen = nullptr;
        delete intro;
    }

    uint16_t at(int x, int y) const
    {
        return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch)[x];
    }

    void fillScreen(uint16_t value)
    {
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch)[x] = value;
    }

    static Intro* intro;
};

Intro* Frame::intro = nullptr;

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

}  // namespace
