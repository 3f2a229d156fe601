// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The logo (data/gfx.dat) and the program icon (ports/windows/demo.ico) that tools/make_logo draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/asset_tools.h"
#include "assets.h"
#include "screen.h"
#include "support/offscreen.h"

namespace {

const std::string logoPath = std::string(DEMO_SOURCE_DIR) + "/data/gfx.dat";
const std::string iconPath = std::string(DEMO_SOURCE_DIR) + "/ports/windows/demo.ico";

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

unsigned le16(const std::vector<unsigned char>& b, size_t at) { return b[at] | b[at + 1] << 8; }
unsigned le32(const std::vector<unsigned char>& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

struct Colour {
    int r, g, b;
    bool magenta() const { return r == 255 && g == 0 && b == 255; }
    // Close enough to the key that a nearest-colour match or a careless eye could take it for it.
    bool nearMagenta() const { return (255 - r) * (255 - r) + g * g + (255 - b) * (255 - b) < 128 * 128; }
};

// The logo as the file states it, read without SDL: palette and top-down rows of indices.
struct LogoFile {
    std::vector<Colour> palette;
    std::vector<std::vector<int>> rows;
    Colour at(int x, int y) const { return palette[rows[y][x]]; }
};

LogoFile parseLogo(const std::vector<unsigned char>& b)
{
    LogoFile logo;
    const unsigned offset = le32(b, 10), width = le32(b, 18), height = le32(b, 22);
    unsigned colours = le32(b, 46);
    if (colours == 0)
        colours = 256;
    for (unsigned i = 0; i < colours; ++i)
        logo.palette.push_back({b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]});
    const unsigned stride = (width + 3) & ~3u;
    for (unsigned y = 0; y < height; ++y) {
        const size_t row = offset + size_t(height - 1 - y) * stride;
        logo.rows.emplace_back(b.begin() + row, b.begin() + row + width);
    }
    return logo;
}

TEST(LogoFiles, TheToolReproducesTheCommittedFilesByteForByte)
{
    EXPECT_TRUE(toolRemakesCommittedFiles("make_logo", {"OUT"}, {"data/gfx.dat", "ports/windows/demo.ico"}));
}

// Uncompressed, bottom-up, 8 bits with a colour table: the cheapest format to blit that
// every SDL 1.2 BMP loader takes.
TEST(Logo, IsAPalettisedBmpOf150By240)
{
    const std::vector<unsigned char> b = readFile(logoPath);
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 2), b.size());
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 150u);
    EXPECT_EQ(le32(b, 22), 240u); // positive: bottom-up
    EXPECT_EQ(le16(b, 28), 8u);
    EXPECT_EQ(le32(b, 30), 0u); // uncompressed
    EXPECT_EQ(le32(b, 10) + 152u * 240u, b.size());

    SDL_Surface* logo = loadBitmap(logoPath.c_str());
    ASSERT_NE(logo, nullptr) << SDL_GetError();
    EXPECT_EQ(logo->w, 150);
    EXPECT_EQ(logo->h, 240);
    EXPECT_EQ(logo->format->BitsPerPixel, 8);
    ASSERT_NE(logo->format->palette, nullptr);
    const LogoFile file = parseLogo(b);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(static_cast<const Uint8*>(logo->pixels)[y * logo->pitch + x], file.rows[y][x]) << x << "," << y;
    SDL_FreeSurface(logo);
}

// SDL maps the key to the nearest palette entry, so one entry must be exact magenta and
// no other may come near it; and no visible pixel may look almost like the key.
TEST(Logo, HasOneMagentaEntryAndNothingNearIt)
{
    const LogoFile file = parseLogo(readFile(logoPath));
    int magentaEntries = 0;
    for (const Colour& c : file.palette) {
        magentaEntries += c.magenta();
        EXPECT_TRUE(c.magenta() || !c.nearMagenta()) << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_EQ(magentaEntries, 1);
}

// The landscape starts at column 74 and the sky band ends at row 59: what lies left of the
// landscape below the sky is never repainted, so the logo must cover it all, while its
// see-through parts over the sky and the landscape let them show.
TEST(Logo, CoversTheStripThatNothingElseRepaints)
{
    const LogoFile file = parseLogo(readFile(logoPath));
    int seeThroughElsewhere = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 150; ++x) {
            if (x < 74 && y >= 60)
                ASSERT_FALSE(file.at(x, y).magenta()) << x << "," << y;
            else
                seeThroughElsewhere += file.at(x, y).magenta();
        }
    EXPECT_GT(seeThroughElsewhere, 0);
}

// Blitted the way the intro does it, onto both 16-bit layouts: exactly the file's magenta
// pixels let the screen show through; every other pixel carries its palette colour.
TEST(Logo, BlitShowsTheScreenThroughExactlyTheMagentaPixels)
{
    const LogoFile file = parseLogo(readFile(logoPath));
    SDL_Surface* logo = loadBitmap(logoPath.c_str());
    ASSERT_NE(logo, nullptr) << SDL_GetError();
    giveLogoColourKey(logo);

    struct Layout {
        PixelLayout layout;
        uint16_t (*pack)(int, int, int);
    };
    const Layout layouts[] = {{PixelLayout::rgb565, [](int r, int g, int b) { return rgb565(r, g, b); }},
                              {PixelLayout::rgb555, [](int r, int g, int b) { return rgb555(r, g, b); }}};
    for (const Layout& layout : layouts) {
        OffscreenScreen surface(layout.layout);
        // Two backgrounds, so that a drawn pixel that happens to match one is not taken for see-through.
        for (uint16_t background : {uint16_t(0x1234), uint16_t(0x4321)}) {
            surface.fill(background);
            SDL_Rect source = {0, 0, 150, 240}, position = {0, 0, 0, 0};
            SDL_UpperBlit(logo, &source, screen, &position);
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x) {
                    const bool shown = x >= 150 || file.at(x, y).magenta();
                    const Colour c = x < 150 ? file.at(x, y) : Colour{};
                    const uint16_t expected = shown ? background : layout.pack(c.r, c.g, c.b);
                    ASSERT_EQ(surface.at(x, y), expected) << x << "," << y << " on " << background;
                }
        }
    }
    SDL_FreeSurface(logo);
}

TEST(Icon, IsOne32By32TrueColourImageWithItsMask)
{
    const std::vector<unsigned char> b = readFile(iconPath);
    const size_t xorBytes = 32 * 32 * 3, andBytes = 32 * 4;
    ASSERT_EQ(b.size(), 6 + 16 + 40 + xorBytes + andBytes);
    // ICONDIR and its one entry.
    EXPECT_EQ(le16(b, 0), 0u);
    EXPECT_EQ(le16(b, 2), 1u);
    EXPECT_EQ(le16(b, 4), 1u);
    EXPECT_EQ(b[6], 32);
    EXPECT_EQ(b[7], 32);
    EXPECT_EQ(b[8], 0);
    EXPECT_EQ(le16(b, 10), 1u);
    EXPECT_EQ(le16(b, 12), 24u);
    EXPECT_EQ(le32(b, 14), 40 + xorBytes + andBytes);
    EXPECT_EQ(le32(b, 18), 22u);
    // The image's header counts the colour bitmap and the mask in its height.
    EXPECT_EQ(le32(b, 22), 40u);
    EXPECT_EQ(le32(b, 26), 32u);
    EXPECT_EQ(le32(b, 30), 64u);
    EXPECT_EQ(le16(b, 34), 1u);
    EXPECT_EQ(le16(b, 36), 24u);
    EXPECT_EQ(le32(b, 38), 0u);

    // The rounded tile: its corners are cut out, its middle is shown.
    const size_t mask = 22 + 40 + xorBytes;
    auto hidden = [&](int x, int y) { return (b[mask + (31 - y) * 4 + x / 8] >> (7 - x % 8)) & 1; };
    EXPECT_TRUE(hidden(0, 0) && hidden(31, 0) && hidden(0, 31) && hidden(31, 31));
    EXPECT_FALSE(hidden(16, 16) || hidden(0, 16) || hidden(16, 0));
}

// icotool (icoutils) reads it as one 32 x 32, 24-bit icon and has nothing to complain about.
TEST(Icon, IcotoolListsItWithoutComplaint)
{
    ASSERT_EQ(std::system("command -v icotool >/dev/null 2>&1"), 0) << "icotool missing: see scripts/packages/icon.txt";
    const std::string command = "icotool -l '" + iconPath + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "--icon --index=1 --width=32 --height=32 --bit-depth=24 --palette-size=0\n");
}

} // namespace
