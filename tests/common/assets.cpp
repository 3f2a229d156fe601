// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The logo's see-through magenta and the heightmap's loading and shape check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "assets.h"
#include "screen.h"
#include "support/bmp.h"
#include "support/offscreen.h"
#include "support/files.h"

namespace {

// Every call writes the same image.bmp, so a later image replaces an earlier one on disk while the
// surfaces already loaded stay usable. The result is null when the loader refuses the file;
// otherwise the caller frees it.
SDL_Surface* load(const TempFolder& folder, const BmpImage& image)
{
    writeFile(folder.file("image.bmp"), encodeBmp(image));
    return loadBitmap(folder.file("image.bmp").c_str());
}

// The logo step as the frame makes it: the top-left 150 x 240 of the logo at (0, 0).
void blitLogo(SDL_Surface* logo)
{
    // SDL clips the source rectangle to the logo, so a 100 x 50 logo is drawn as 100 x 50 and
    // nothing is read past its edge. SDL also writes the clipped size back into the destination
    // rectangle, so each call starts from fresh ones.
    SDL_Rect logoRect = {0, 0, 150, 240};
    SDL_Rect logoPos = {0, 0, 0, 0};
    SDL_UpperBlit(logo, &logoRect, screen, &logoPos);
}

// No logo pixel in these tests packs to this value, so a screen pixel that still holds it was left
// alone by the blit.
constexpr uint16_t underneath = 0x1234;

TEST(LogoColourKey, OnlyExactMagentaIsSeeThroughInATrueColourLogo)
{
    TempFolder folder;
    OffscreenScreen surface;
    for (int bits : {24, 32}) {
        BmpImage image = solidImage(4, 1, 0);
        image.bitsPerPixel = bits;
        // Packed to 5-6-5 bits, all four colours become 0xF81F: the neighbours differ from magenta
        // only in bits that packing drops. The key therefore has to be compared at the logo's own
        // depth, before conversion to the screen's format.
        image.pixels = {0xFF00FF, 0xFE00FF, 0xFF00FE, 0xFF01FF};
        SDL_Surface* logo = load(folder, image);
        ASSERT_NE(logo, nullptr) << SDL_GetError();
        giveLogoColourKey(logo);
        surface.fill(underneath);
        blitLogo(logo);
        EXPECT_EQ(surface.at(0, 0), underneath) << bits;
        EXPECT_EQ(surface.at(1, 0), rgb565(0xFE, 0, 0xFF)) << bits;
        EXPECT_EQ(surface.at(2, 0), rgb565(0xFF, 0, 0xFE)) << bits;
        EXPECT_EQ(surface.at(3, 0), rgb565(0xFF, 1, 0xFF)) << bits;
        SDL_FreeSurface(logo);
    }
}

TEST(LogoColourKey, A16BitLogoKeysItsOwnPackedMagenta)
{
    TempFolder folder;
    OffscreenScreen surface(PixelLayout::rgb565);
    BmpImage image = solidImage(2, 1, 0);
    image.bitsPerPixel = 16;
    // In 5-5-5 bits 0x7C1F is red 31, green 0, blue 31, and 0x7C1E has one step less blue. The
    // screen is 5-6-5, where magenta is 0xF81F, so a key packed for the screen would miss the
    // logo's pixel.
    image.pixels = {0x7C1F, 0x7C1E};
    SDL_Surface* logo = load(folder, image);
    ASSERT_NE(logo, nullptr) << SDL_GetError();
    giveLogoColourKey(logo);
    EXPECT_EQ(logo->format->colorkey, 0x7C1Fu);
    surface.fill(underneath);
    blitLogo(logo);
    EXPECT_EQ(surface.at(0, 0), underneath);
    EXPECT_NE(surface.at(1, 0), underneath);
    SDL_FreeSurface(logo);
}

TEST(LogoColourKey, APaletteWithoutMagentaKeysItsNearestEntry)
{
    TempFolder folder;
    OffscreenScreen surface;
    BmpImage image;
    image.width = 3;
    image.height = 1;
    image.bitsPerPixel = 8;
    // By summed squared differences from (255, 0, 255), entry 2 is 25 + 100 + 25 = 150 away and
    // entry 1 is 55 * 55 = 3025, although entry 1 has red and green exactly right.
    image.palette = {0x000000, 0xFF00C8, 0xFA0AFA, 0xFFFFFF};
    image.pixels = {1, 2, 3};
    SDL_Surface* logo = load(folder, image);
    ASSERT_NE(logo, nullptr) << SDL_GetError();
    giveLogoColourKey(logo);
    surface.fill(underneath);
    blitLogo(logo);
    EXPECT_EQ(surface.at(0, 0), rgb565(0xFF, 0, 0xC8));
    EXPECT_EQ(surface.at(1, 0), underneath);  // (250, 10, 250) is nearest to magenta
    EXPECT_EQ(surface.at(2, 0), 0xFFFF);
    SDL_FreeSurface(logo);
}

TEST(LogoBlit, ShowsTheTopLeft150By240OrTheWholeOfASmallerLogo)
{
    TempFolder folder;
    OffscreenScreen surface;
    struct Case {
        int width, height;
        int shownWidth, shownHeight;
    };
    for (const Case& c : {Case{200, 300, 150, 240}, Case{100, 50, 100, 50}, Case{150, 240, 150, 240}}) {
        SDL_Surface* logo = load(folder, solidImage(c.width, c.height, 0xFFFFFF));
        ASSERT_NE(logo, nullptr);
        giveLogoColourKey(logo);
        surface.fill(underneath);
        blitLogo(logo);
        // The logo is solid white, so no pixel is keyed out and the count is the drawn area: 36000
        // for 200 x 300, 5000 for 100 x 50. The corner check below then rules out the same area in
        // another shape or place.
        EXPECT_EQ(surface.countNot(underneath), c.shownWidth * c.shownHeight) << c.width << "x" << c.height;
        EXPECT_EQ(surface.at(c.shownWidth - 1, c.shownHeight - 1), 0xFFFF);
        SDL_FreeSurface(logo);
    }
}

// Wraps at 256: row 150, column 7 gives 457, stored as 201. Rows 0 and 299 differ by 129 after
// wrapping, an odd number, so a map read upside down shows even when only the lowest bit is kept.
uint8_t diagonal(int row, int column) { return uint8_t(row * 3 + column); }

TEST(HeightMapLoading, AcceptedShapesAreReadInPlaceTopRowFirst)
{
    TempFolder folder;
    struct Case {
        const char* name;
        int bits, height;
        uint8_t mask;  // the values the depth can hold
    };
    for (const Case& c : {Case{"8-bit", 8, 300, 0xFF}, Case{"4-bit", 4, 300, 0x0F}, Case{"1-bit", 1, 300, 0x01},
                          Case{"8-bit, 400 rows", 8, 400, 0xFF}}) {
        BmpImage image = heightMapImage(300, c.height, diagonal);
        image.bitsPerPixel = c.bits;
        image.palette.resize(size_t(1) << c.bits);
        // Each pixel is a palette index and must fit the depth: 201 (0xC9) becomes 9 in 4 bits and
        // 1 in 1 bit.
        for (auto& p : image.pixels)
            p &= c.mask;
        SDL_Surface* map = load(folder, image);
        ASSERT_NE(map, nullptr) << c.name << ": " << SDL_GetError();
        EXPECT_EQ(heightMapProblem(map), nullptr) << c.name;
        // In the 400-row map row 299 is not the last, so these rows also show that counting starts
        // at the top of a taller picture.
        for (int row : {0, 1, 150, 299})
            for (int column : {0, 7, 299})
                ASSERT_EQ(heightMapByte(map, row, column), diagonal(row, column) & c.mask) << c.name << " " << row << "," << column;
        SDL_FreeSurface(map);
    }
}

TEST(HeightMapLoading, TheColourTableIsIgnored)
{
    TempFolder folder;
    BmpImage grey = heightMapImage(300, 300, diagonal);
    BmpImage red = grey;
    // The indices stay as they were and only their colours change, so a loader that converted
    // through the palette would give different bytes.
    for (size_t i = 0; i < red.palette.size(); ++i)
        red.palette[i] = uint32_t(255 - i) << 16;
    SDL_Surface* a = load(folder, grey);
    SDL_Surface* b = load(folder, red);
    ASSERT_TRUE(a && b);
    // One comparison covers the whole map because rows of 300 bytes are already a multiple of four
    // and carry no padding.
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, 300 * 300), 0);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

TEST(HeightMapLoading, ShapesThatCannotServeAreNamed)
{
    TempFolder folder;
    struct Case {
        const char* name;
        BmpImage image;
        const char* problem;
    };
    BmpImage trueColour = solidImage(300, 300, 0x404040);
    // Rows are padded to a multiple of four bytes, so the 298-wide map has the same 300-byte rows
    // as a good one and only its width gives it away; 301 pads to 304.
    const Case cases[] = {
        {"24-bit", trueColour, "it loads as 24 bits per pixel, 300 x 300 pixels, rows 900 bytes apart"},
        {"299 rows", heightMapImage(300, 299, diagonal), "it loads as 8 bits per pixel, 300 x 299 pixels, rows 300 bytes apart"},
        {"298 wide", heightMapImage(298, 300, diagonal), "it loads as 8 bits per pixel, 298 x 300 pixels, rows 300 bytes apart"},
        {"301 wide", heightMapImage(301, 300, diagonal), "it loads as 8 bits per pixel, 301 x 300 pixels, rows 304 bytes apart"},
    };
    for (const Case& c : cases) {
        SDL_Surface* map = load(folder, c.image);
        ASSERT_NE(map, nullptr) << c.name;
        const char* problem = heightMapProblem(map);
        ASSERT_NE(problem, nullptr) << c.name;
        // rfind from position 0 tests for a prefix, so the message may go on after the expected
        // words.
        EXPECT_EQ(std::string(problem).rfind(c.problem, 0), 0u) << c.name << ": " << problem;
        SDL_FreeSurface(map);
    }
}

// Checked before SDL's loader sees the file: a depth it would turn into a surface that
// cannot be blitted, and pixel rows that the file does not hold.
TEST(Bitmaps, HeadersThatPromiseTooMuchAreRefused)
{
    TempFolder folder;
    // Works on its own copy and overwrites bytes from the given offset, lowest byte first; the
    // values must fit inside the file.
    auto withHeader = [](std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> values) {
        std::copy(values.begin(), values.end(), bytes.begin() + long(at));
        return bytes;
    };
    // Six pixels take 18 bytes, padded to 20, so three rows end the file at 54 + 60 = 114 bytes;
    // dropping one byte leaves the 113 that the message names.
    const std::vector<uint8_t> logo = encodeBmp(solidImage(6, 3, 0xFF00FF));  // rows of 20 bytes from byte 54
    std::vector<uint8_t> shortByOne = logo;
    shortByOne.pop_back();
    auto cut = [](std::vector<uint8_t> bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // 16 bits with explicit masks: SDL reads them from bytes 54 to 65.
    BmpImage sixteen = solidImage(6, 3, 0x7C1F);
    sixteen.bitsPerPixel = 16;
    // Compression 3 at byte 30 declares the explicit masks, so a cut at byte 60 falls inside the
    // second of them.
    const std::vector<uint8_t> masked = withHeader(encodeBmp(sixteen), 30, {3});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string problem;
    };
    // The offsets patched are 10 for where the pixels start, 18 for width, 22 for height and 28
    // for depth. 0x7530 is 30000 and 0xFFFF8AD0 is -30000, a negative height meaning top-down
    // rows, which the message reports without the sign. The widest row needs over 6 billion bytes,
    // more than 32 bits can count.
    const Case cases[] = {
        {"12 bits per pixel", withHeader(logo, 28, {12, 0}), "its header gives 12 bits per pixel; a bitmap must have 1, 4, 8, 15, 16, 24 or 32"},
        {"64 bits per pixel", withHeader(logo, 28, {64, 0}), "its header gives 64 bits per pixel"},
        {"cut in the file header", cut(logo, 16), "it is cut short inside its header, at byte 16"},
        {"cut in the information header", cut(logo, 53), "it is cut short inside its header, at byte 53"},
        {"cut in the colour masks", cut(masked, 60), "it is cut short inside its colour masks, at byte 60"},
        {"a byte short", shortByOne, "it is cut short: its header promises 6 x 3 pixels at 24 bits per pixel from byte 54 on, but the file ends at byte 113"},
        {"30000 rows claimed", withHeader(logo, 22, {0x30, 0x75}), "it is cut short: its header promises 6 x 30000 pixels"},
        {"30000 rows top-down", withHeader(logo, 22, {0xD0, 0x8A, 0xFF, 0xFF}), "it is cut short: its header promises 6 x 30000 pixels"},
        {"widest possible", withHeader(logo, 18, {0xFF, 0xFF, 0xFF, 0x7F}), "it is cut short: its header promises 2147483647 x 3 pixels"},
        {"pixels past the end", withHeader(logo, 10, {0x00, 0x10}), "it is cut short: its header promises 6 x 3 pixels at 24 bits per pixel from byte 4096 on"},
    };
    for (const Case& c : cases) {
        writeFile(folder.file("image.bmp"), c.bytes);
        SDL_Surface* bitmap = loadBitmap(folder.file("image.bmp").c_str());
        EXPECT_EQ(bitmap, nullptr) << c.name;
        // Freeing null does nothing, so this matters only if a bad file was accepted; the reason
        // is still in SDL's error text afterwards.
        SDL_FreeSurface(bitmap);
        EXPECT_EQ(std::string(SDL_GetError()).rfind(c.problem, 0), 0u) << c.name << ": " << SDL_GetError();
    }
    // The unpatched logo must load, otherwise the refusals above could come from the base file and
    // not from the changes made to it.
    writeFile(folder.file("image.bmp"), logo);
    SDL_Surface* whole = loadBitmap(folder.file("image.bmp").c_str());
    EXPECT_NE(whole, nullptr) << SDL_GetError();
    SDL_FreeSurface(whole);
}

TEST(Bitmaps, RunLengthCompressedFilesAreRefused)
{
    TempFolder folder;
    BmpImage image = heightMapImage(300, 300, diagonal);
    // Shape and depth are those of an accepted heightmap, so the compression is the only ground
    // for refusal.
    image.runLengthEncoded = true;
    EXPECT_EQ(load(folder, image), nullptr);
    EXPECT_EQ(loadBitmap(folder.file("missing.dat").c_str()), nullptr);
}

}  // namespace
