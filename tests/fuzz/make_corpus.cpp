// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Writes the seed corpora of the fuzz harnesses: small valid files of every kind the
// loaders take, and near-valid ones that stop a step short.
//   make_corpus FOLDER   (writes FOLDER/bitmaps/* and FOLDER/music/*)
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/bmp.h"
#include "support/module.h"

namespace {

std::string folder;

void put(const std::string& name, const std::vector<uint8_t>& bytes)
{
    writeFile(folder + "/" + name, bytes);
}

uint8_t ridges(int row, int column) { return uint8_t((row * 7 + column * 3) & 0xFF); }

BmpImage logo(int bits)
{
    BmpImage image = solidImage(6, 3, 0xFF00FF);
    image.bitsPerPixel = bits;
    if (bits <= 8) {
        image.palette = {0x000000, 0xFF00FF, 0x20C040, 0xFFFFFF};
        image.palette.resize(bits == 1 ? 2 : 4);
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = uint32_t(i % image.palette.size());
    } else if (bits == 16) {
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = i % 2 ? 0x7C1F : 0x03E0;
    } else {
        image.pixels[1] = 0x20C040;
    }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus FOLDER\n");
        return 2;
    }
    folder = std::string(argv[1]) + "/bitmaps";
    std::filesystem::create_directories(folder);
    for (int bits : {1, 4, 8, 16, 24, 32})
        put("logo-" + std::to_string(bits) + "bit.bmp", encodeBmp(logo(bits)));

    // The 16-bit logo again with explicit 5-6-5 masks (compression 3).
    std::vector<uint8_t> masked = encodeBmp(logo(16));
    const uint8_t masks[12] = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    masked.insert(masked.begin() + 54, masks, masks + 12);
    masked[10] += 12;  // pixel data offset
    masked[30] = 3;
    put("logo-16bit-bitfields.bmp", masked);

    // The 8-bit logo with the 12-byte core header and 3-byte colour table entries.
    const BmpImage small = logo(8);
    std::vector<uint8_t> core = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 12 + 4 * 3, 0, 0, 0,
                                 12, 0, 0, 0, uint8_t(small.width), 0, uint8_t(small.height), 0, 1, 0, 8, 0};
    for (uint32_t rgb : small.palette) {
        core.push_back(rgb & 0xFF);
        core.push_back((rgb >> 8) & 0xFF);
        core.push_back(rgb >> 16);
    }
    for (int row = small.height - 1; row >= 0; --row)
        for (int x = 0; x < 8; ++x)
            core.push_back(uint8_t(x < small.width ? small.pixels[size_t(row) * small.width + x] : 0));
    put("logo-core-header.bmp", core);

    // Near-valid: run-length encoded, cut short, a top-down one.
    BmpImage rle = logo(8);
    rle.runLengthEncoded = true;
    put("logo-rle8.bmp", encodeBmp(rle));
    std::vector<uint8_t> cut = encodeBmp(logo(24));
    cut.resize(cut.size() - 10);
    put("logo-24bit-cut.bmp", cut);
    std::vector<uint8_t> topDown = encodeBmp(logo(24));
    topDown[22] = 0xFD, topDown[23] = topDown[24] = topDown[25] = 0xFF;  // height -3
    put("logo-24bit-top-down.bmp", topDown);

    // The smallest heightmap that the intro accepts: 1 bit per pixel, 300 x 300.
    BmpImage heightMap = heightMapImage(300, 300, ridges);
    heightMap.bitsPerPixel = 1;
    heightMap.palette.resize(2);
    for (uint32_t& p : heightMap.pixels)
        p &= 1;
    put("heightmap-1bit.bmp", encodeBmp(heightMap));

    folder = std::string(argv[1]) + "/music";
    std::filesystem::create_directories(folder);
    put("tiny-2-rows.mod", tinyModule(2));
    put("tiny-64-rows.mod", tinyModule(64));
    std::vector<uint8_t> noSamples = tinyModule(8);
    noSamples.resize(1084 + 1024);
    put("tiny-sample-data-missing.mod", noSamples);
    std::vector<uint8_t> eightChannels = tinyModule(4);
    eightChannels[1080] = '8', eightChannels[1081] = 'C', eightChannels[1082] = 'H', eightChannels[1083] = 'N';
    put("tiny-8chn-tag.mod", eightChannels);
    return 0;
}
