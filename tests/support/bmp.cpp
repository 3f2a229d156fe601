// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
#include "support/bmp.h"

#include <stdexcept>

// Backs test fixtures with the tools' BMP code: a failed write becomes an exception, and images
// are built in memory for the caller.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (!writeBytes(path, bytes))
        throw std::runtime_error("cannot write " + path);
}

BmpImage heightMapImage(int width, int height, uint8_t (*byte)(int row, int column))
{
    return greyImage(width, height, byte);
}

BmpImage solidImage(int width, int height, uint32_t rgb)
{
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 24;
    // The cast widens the product before it could overflow int.
    image.pixels.assign(size_t(width) * height, rgb);
    return image;
}
