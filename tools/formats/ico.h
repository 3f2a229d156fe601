// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Windows icons (ICO): one true-colour image with its transparency mask, as the program's
// icon resource carries it.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/bmp.h"

// A width x height icon from 0xRRGGBB pixels, rows top to bottom; where opaque[i] is 0 the
// mask makes the pixel see-through (its colour is written black).
inline std::vector<uint8_t> encodeIcon(int width, int height, const std::vector<uint32_t>& pixels,
                                       const std::vector<uint8_t>& opaque)
{
    const int xorStride = (width * 3 + 3) & ~3, andStride = ((width + 31) / 32) * 4;
    const uint32_t imageBytes = uint32_t((xorStride + andStride) * height);
    std::vector<uint8_t> out;
    put16(out, 0); // ICONDIR
    put16(out, 1); // icon
    put16(out, 1); // one image
    out.push_back(uint8_t(width)); // ICONDIRENTRY
    out.push_back(uint8_t(height));
    out.push_back(0); // no palette
    out.push_back(0);
    put16(out, 1); // planes
    put16(out, 24);
    put32(out, 40 + imageBytes);
    put32(out, 6 + 16);
    // The height counts both masks; resolution 0, as icon readers expect.
    putBmpInfoHeader(out, width, height * 2, 24, 0, imageBytes, 0, 0, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * width + x;
            const uint32_t c = opaque[i] ? pixels[i] : 0;
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
        }
        out.resize(out.size() + size_t(xorStride - width * 3), 0);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(andStride), 0);
        for (int x = 0; x < width; ++x)
            if (!opaque[size_t(y) * width + x])
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
