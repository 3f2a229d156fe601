// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Windows bitmaps (BMP) in memory: the logo and heightmap the tools make, and the ones the
// tests make, broken variants included.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/bytes.h"

struct BmpImage {
    int width = 0;
    int height = 0;        // rows top to bottom in `pixels`; written bottom-up
    int bitsPerPixel = 8;  // 1, 4, 8 (palettised), 16 (5-5-5), 24 or 32
    std::vector<uint32_t> palette;  // 0xRRGGBB entries for palettised images
    std::vector<uint32_t> pixels;   // palette indices, or 0xRRGGBB (16 bits: packed 5-5-5)
    bool runLengthEncoded = false;  // 8-bit RLE8 (compression 1)
    bool allColoursImportant = false;  // the header's count of important colours: all or 0
};

// The 40-byte BITMAPINFOHEADER, also the image header inside an icon file.
inline void putBmpInfoHeader(std::vector<uint8_t>& out, int width, int height, int bitsPerPixel, uint32_t compression,
                             uint32_t imageBytes, uint32_t pixelsPerMetre, uint32_t colours, uint32_t importantColours)
{
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put16(out, 1);  // planes
    put16(out, uint32_t(bitsPerPixel));
    put32(out, compression);
    put32(out, imageBytes);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, colours);
    put32(out, importantColours);
}

namespace bmp_detail {

inline std::vector<uint8_t> packRow(const BmpImage& image, int row)
{
    std::vector<uint8_t> bytes;
    const uint32_t* pixels = &image.pixels[size_t(row) * image.width];
    switch (image.bitsPerPixel) {
    case 1:
    case 4: {
        const int perByte = 8 / image.bitsPerPixel;
        for (int x = 0; x < image.width; x += perByte) {
            uint8_t b = 0;
            for (int i = 0; i < perByte; ++i)
                if (x + i < image.width)
                    b |= uint8_t(pixels[x + i] << (8 - image.bitsPerPixel * (i + 1)));
            bytes.push_back(b);
        }
        break;
    }
    case 8:
        for (int x = 0; x < image.width; ++x)
            bytes.push_back(uint8_t(pixels[x]));
        break;
    case 16:
        for (int x = 0; x < image.width; ++x)
            put16(bytes, pixels[x]);
        break;
    case 24:
    case 32:
        for (int x = 0; x < image.width; ++x) {
            bytes.push_back(pixels[x] & 0xFF);
            bytes.push_back((pixels[x] >> 8) & 0xFF);
            bytes.push_back((pixels[x] >> 16) & 0xFF);
            if (image.bitsPerPixel == 32)
                bytes.push_back(0);
        }
        break;
    default:
        throw std::invalid_argument("unsupported bits per pixel");
    }
    while (bytes.size() % 4)
        bytes.push_back(0);
    return bytes;
}

// RLE8 with literal runs of one pixel each: valid, if not compact.
inline std::vector<uint8_t> encodeRle8(const BmpImage& image)
{
    std::vector<uint8_t> out;
    for (int row = image.height - 1; row >= 0; --row) {
        for (int x = 0; x < image.width; ++x) {
            out.push_back(1);
            out.push_back(uint8_t(image.pixels[size_t(row) * image.width + x]));
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

}  // namespace bmp_detail

// The file's bytes: a 40-byte info header, 72 dpi, the palette as stored.
inline std::vector<uint8_t> encodeBmp(const BmpImage& image)
{
    std::vector<uint8_t> data;
    if (image.runLengthEncoded) {
        data = bmp_detail::encodeRle8(image);
    } else {
        for (int row = image.height - 1; row >= 0; --row) {
            const auto bytes = bmp_detail::packRow(image, row);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
    }
    const uint32_t colours = uint32_t(image.palette.size());
    const uint32_t offset = 14 + 40 + 4 * colours;
    std::vector<uint8_t> out{'B', 'M'};
    put32(out, offset + uint32_t(data.size()));
    put32(out, 0);
    put32(out, offset);
    putBmpInfoHeader(out, image.width, image.height, image.bitsPerPixel, image.runLengthEncoded ? 1 : 0,
                     uint32_t(data.size()), 2835, colours, image.allColoursImportant ? colours : 0);
    for (uint32_t rgb : image.palette) {
        out.push_back(rgb & 0xFF);
        out.push_back((rgb >> 8) & 0xFF);
        out.push_back((rgb >> 16) & 0xFF);
        out.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// An 8-bit image with the grey palette (entry i is grey level i): index (row, column)
// comes from `byte`.
template <class ByteAt>
BmpImage greyImage(int width, int height, ByteAt byte)
{
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 8;
    for (uint32_t i = 0; i < 256; ++i)
        image.palette.push_back(i * 0x010101);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            image.pixels.push_back(byte(row, column));
    return image;
}
