// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Makes the Linux desktop's icons from the program icon: the first image of a Windows icon
// (24 or 32 bits a pixel, with its transparency mask) as an RGBA PNG, every pixel a
// SCALE x SCALE block, so a large icon stays as crisp as the 32 x 32 one.
//
// Usage: make_icon_png ICON SCALE PNG   (e.g. ports/windows/demo.ico 8 hoarlight-256.png)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/bytes.h"
#include "formats/png.h"

namespace {

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | b.at(at + size_t(i));
    return v;
}

struct Icon {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
};

// Empty width when the file is not an icon this reads.
Icon readIcon(const std::vector<uint8_t>& file)
{
    Icon icon;
    if (file.size() < 6 + 16 || le(file, 0, 2) != 0 || le(file, 2, 2) != 1 || le(file, 4, 2) == 0)
        return icon;
    const size_t image = le(file, 6 + 12, 4);
    if (image + 40 > file.size() || le(file, image, 4) != 40)
        return icon;
    const int width = int(le(file, image + 4, 4)), height = int(le(file, image + 8, 4)) / 2;
    const int bits = int(le(file, image + 14, 2));
    if (width <= 0 || width > 256 || height <= 0 || height > 256 || (bits != 24 && bits != 32) ||
        le(file, image + 16, 4) != 0)
        return icon;
    const size_t pixelBytes = size_t(bits / 8);
    const size_t colourStride = (size_t(width) * pixelBytes + 3) & ~size_t(3);
    const size_t maskStride = (size_t(width) + 31) / 32 * 4;
    const size_t colours = image + 40, mask = colours + colourStride * size_t(height);
    if (mask + maskStride * size_t(height) > file.size())
        return icon;

    icon.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const size_t row = size_t(height - 1 - y);  // stored bottom-up
        for (int x = 0; x < width; ++x) {
            const uint8_t* bgr = &file[colours + row * colourStride + size_t(x) * pixelBytes];
            const bool clear = file[mask + row * maskStride + size_t(x / 8)] & (0x80 >> (x % 8));
            uint8_t* out = &icon.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
            out[3] = clear ? 0 : bits == 32 ? bgr[3] : 255;
        }
    }
    icon.width = width;
    icon.height = height;
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    const int scale = argc == 4 ? std::atoi(argv[2]) : 0;
    if (scale < 1 || scale > 16) {
        std::fprintf(stderr, "usage: make_icon_png ICON SCALE PNG  (SCALE a whole number, 1 to 16)\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Icon icon = readIcon(file);
    if (icon.width == 0) {
        std::fprintf(stderr, "make_icon_png: %s is not a 24- or 32-bit icon\n", argv[1]);
        return 1;
    }

    const int width = icon.width * scale, height = icon.height * scale;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] =
                    icon.rgba[(size_t(y / scale) * size_t(icon.width) + size_t(x / scale)) * 4 + size_t(c)];
    if (!writeBytes(argv[3], png::encode(width, height, 4, rgba))) {
        std::fprintf(stderr, "make_icon_png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
