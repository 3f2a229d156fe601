// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// show_font PICTURE OUTPUT.png [--glyphs FIRST-LAST] [--scale N] [TEXT...]: a proof sheet
// of a font picture for looking at the glyphs. Top: the glyphs (all 256 by default) in rows
// of 16, 3x unless --scale says otherwise, the row 15 and bit 0 parts that no text drawer
// shows in grey. Below: each TEXT line drawn as the demo's
// text drawers draw it (rows 0..14, bits 7..1), 2x.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "font_picture.h"
#include "formats/png.h"

namespace {

// Grey proof sheet as an RGB PNG.
void writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& grey)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(grey.size() * 3);
    for (uint8_t v : grey)
        rgb.insert(rgb.end(), {v, v, v});
    png::writeRgb(path, width, height, rgb);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: show_font PICTURE OUTPUT.png [TEXT...]\n";
        return 2;
    }
    FontPicture font;
    try {
        font = readFontPicture(argv[1]);
    } catch (const FontPictureError& e) {
        std::cerr << "show_font: " << e.what() << "\n";
        return 1;
    }

    int first = 0, last = 255, scale = 3;
    std::vector<std::string> lines;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--glyphs" && i + 1 < argc && std::sscanf(argv[i + 1], "%d-%d", &first, &last) == 2)
            ++i;
        else if (arg == "--scale" && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else
            lines.push_back(arg);
    }
    if (first < 0 || last > 255 || first > last || scale < 1) {
        std::cerr << "show_font: bad --glyphs or --scale\n";
        return 2;
    }
    const int count = last - first + 1, gridRows = (count + 15) / 16;
    const int gap = 4, cellW = 8 * scale + gap, cellH = 16 * scale + gap;
    const int textScale = 2, lineH = 17 * textScale;
    size_t longest = 0;
    for (const auto& l : lines)
        longest = std::max(longest, l.size());
    const int width = std::max<int>(16 * cellW + gap, int(longest) * 8 * textScale + 2 * gap);
    const int height = gridRows * cellH + gap + int(lines.size()) * lineH + (lines.empty() ? 0 : gap);
    std::vector<uint8_t> image(size_t(width) * height, 40);
    auto plot = [&](int x, int y, uint8_t v) { image[size_t(y) * width + x] = v; };

    for (int c = first; c <= last; ++c) {
        const int x0 = gap + ((c - first) % 16) * cellW, y0 = gap + ((c - first) / 16) * cellH;
        for (int r = 0; r < 16; ++r)
            for (int bit = 7; bit >= 0; --bit) {
                const bool ink = (font.rows[c][r] >> bit) & 1;
                const bool hidden = r == 15 || bit == 0;
                const uint8_t v = ink ? (hidden ? 150 : 255) : (hidden ? 70 : 0);
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        plot(x0 + (7 - bit) * scale + dx, y0 + r * scale + dy, v);
            }
    }

    int y0 = gridRows * cellH + 2 * gap;
    for (const auto& text : lines) {
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            for (int r = 0; r < 15; ++r)
                for (int n = 1; n <= 7; ++n)
                    if ((font.rows[c][r] >> n) & 1)
                        for (int dy = 0; dy < textScale; ++dy)
                            for (int dx = 0; dx < textScale; ++dx)
                                plot(gap + (int(i) * 8 + 8 - n) * textScale + dx, y0 + r * textScale + dy, 255);
        }
        y0 += lineH;
    }
    writePng(argv[2], width, height, image);
    return 0;
}
