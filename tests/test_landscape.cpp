// The landscape pass, pixel by pixel, on hand-made heightmaps and an off-screen screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "landscape.h"
#include "support/offscreen.h"
#include "support/build.h"

namespace {

// No tile colour has blue 1 with red and green 0, in either packing.
constexpr uint16_t untouched = 0x0001;

// Colours of a few samples on a 5-6-5 screen.
constexpr uint16_t v0 = 0x00AA, v100 = 0x63D6, v200 = 0xCEE3, v255 = 0xF8A9;

class Landscape : public ::testing::Test {
protected:
    Landscape() : map_(SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 300, 8, 0, 0, 0, 0)), tables_(new MotionTables())
    {
        EXPECT_EQ(map_->pitch, 300);
        SDL_memset(map_->pixels, 0, 300 * 300);
    }
    ~Landscape() override { SDL_FreeSurface(map_); }

    void set(int row, int column, int value) { static_cast<Uint8*>(map_->pixels)[row * 300 + column] = Uint8(value); }
    const Uint8* bytes() const { return static_cast<const Uint8*>(map_->pixels); }

    // One frame whose path index reads the given window position.
    void draw(int baseRow = 0, int baseCol = 0)
    {
        tables_->pathRow[7] = baseRow;
        tables_->pathCol[7] = baseCol;
        drawLandscape(map_, *tables_, FrameTime{7, 7, false});
    }

    SDL_Surface* map_;
    std::unique_ptr<MotionTables> tables_;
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
        SDL_memset(map_->pixels, 0, 300 * 300);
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

struct ColourCase {
    int v;
    uint16_t rgb565, rgb555;
};

// 5-5-5: red (v >> 3) << 10, green ((v + 20) >> 3) << 5, blue (v + 80) >> 3, ORed unmasked.
const ColourCase colourCases[] = {
    {0, 0x00AA, 0x004A},    // 0 | 2 << 5 | 10
    {100, 0x63D6, 0x31F6},  // 12 << 10 | 15 << 5 | 22
    {200, 0xCEE3, 0x6763},  // 25 << 10 | 27 << 5 | 35: blue's bit 5 lands in green
    {235, 0xEFE7, 0x77E7},  // 29 << 10 | 31 << 5 | 39
    {236, 0xE827, 0x7427},  // 29 << 10 | 32 << 5 | 39: green's carry lands in red
    {255, 0xF8A9, 0x7C69},  // 31 << 10 | 34 << 5 | 41
};

TEST_F(Landscape, TileColourComesFromTheSampleUnclamped)
{
    for (PixelLayout layout : {PixelLayout::rgb565, PixelLayout::rgb555}) {
        for (const ColourCase& c : colourCases) {
            SCOPED_TRACE(testing::Message() << "v " << c.v << (layout == PixelLayout::rgb565 ? " 5-6-5" : " 5-5-5"));
            set(0, 0, 50);  // y 39, above everything else
            set(0, 20, c.v);
            OffscreenScreen surface(layout);
            draw();
            const bool packs565 = handheldBuild || layout == PixelLayout::rgb565;
            EXPECT_EQ(surface.at(74, 39), packs565 ? c.rgb565 : c.rgb555);
        }
    }
}

// An independent reference straight from the rules: every tile's clipped rectangle, in
// painter's order, into a plain pixel array.
std::vector<uint16_t> referenceFrame(const Uint8* map, int baseRow, int baseCol, bool packs565)
{
    std::vector<uint16_t> pixels(320 * 240, untouched);
    const auto truncatedQuotient = [](int a, int b) { return a >= 0 ? a / b : -(-a / b); };
    for (int r = 0; r < 100; ++r) {
        const int d = 298 - 2 * r;
        const int row = (r + baseRow) % 300;
        for (int k = 0; k < d / 3 + d / 12; ++k) {
            const int h = map[row * 300 + (k + baseCol) % 300];
            const int v = map[row * 300 + (k + baseCol + 20) % 300];
            const int x = k * 600 / d + 74;
            const int y = truncatedQuotient(150 * (3 * r - h), d + 50) + 60;
            const int colour = packs565 ? (v / 8) << 11 | (v / 4 + 5) << 5 | (v / 8 + 10)
                                        : (v / 8) << 10 | ((v + 20) / 8) << 5 | ((v + 80) / 8);
            for (int py = std::max(y, 0); py <= std::min(y + 7, 239); ++py)
                for (int px = std::max(x, 0); px <= std::min(x + 6, 319); ++px)
                    pixels[py * 320 + px] = uint16_t(colour);
        }
    }
    return pixels;
}

TEST_F(Landscape, WholeFramesMatchTheReferenceOnRandomMaps)
{
    std::mt19937 random(20240601);
    const int windows[][2] = {{0, 0}, {472, 663}, {499, 999}, {137, 281}, {300, 300}, {33, 472}};
    for (PixelLayout layout : {PixelLayout::rgb565, PixelLayout::rgb555}) {
        for (const auto& w : windows) {
            // Any byte, then middling heights that keep most tiles on the screen.
            for (bool middling : {false, true}) {
                for (int i = 0; i < 300 * 300; ++i)
                    set(i / 300, i % 300, middling ? 60 + int(random() % 100) : int(random() % 256));
                SCOPED_TRACE(testing::Message() << "window " << w[0] << "," << w[1] << (middling ? " middling" : " any")
                                                << (layout == PixelLayout::rgb565 ? " 5-6-5" : " 5-5-5"));
                OffscreenScreen surface(layout);
                surface.fill(untouched);
                draw(w[0], w[1]);
                const auto expected = referenceFrame(bytes(), w[0], w[1], handheldBuild || layout == PixelLayout::rgb565);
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
}

}  // namespace
