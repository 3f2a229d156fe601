// Small BMP files written by the tests themselves: logos, heightmaps and broken variants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BmpImage {
    int width = 0;
    int height = 0;        // rows top to bottom in `pixels`; written bottom-up
    int bitsPerPixel = 8;  // 1, 4, 8 (palettised), 16 (5-5-5), 24 or 32
    std::vector<uint32_t> palette;  // 0xRRGGBB entries for palettised images
    std::vector<uint32_t> pixels;   // palette indices, or 0xRRGGBB (16 bits: packed 5-5-5)
    bool runLengthEncoded = false;  // 8-bit RLE8 (compression 1)
};

std::vector<uint8_t> encodeBmp(const BmpImage& image);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// An 8-bit greyscale-palette heightmap whose index at (row, column) comes from `byte`.
BmpImage heightMapImage(int width, int height, uint8_t (*byte)(int row, int column));
// A solid 24-bit image.
BmpImage solidImage(int width, int height, uint32_t rgb);
