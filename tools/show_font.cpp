// show_font PICTURE OUTPUT.png [--glyphs FIRST-LAST] [--scale N] [TEXT...]: a proof sheet
// of a font picture for looking at the glyphs. Top: the glyphs (all 256 by default) in rows
// of 16, 3x unless --scale says otherwise, the row 15 and bit 0 parts that no text drawer
// shows in grey. Below: each TEXT line drawn as the demo's
// text drawers draw it (rows 0..14, bits 7..1), 2x.
// Not one of the built tools:  c++ -std=c++17 -Itools tools/show_font.cpp -o show_font
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "font_picture.h"

namespace {

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void putBig(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void chunk(std::ofstream& file, const char* type, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    std::vector<uint8_t> head;
    putBig(head, uint32_t(data.size()));
    std::vector<uint8_t> tail;
    putBig(tail, crc32(body.data(), body.size()));
    file.write(reinterpret_cast<const char*>(head.data()), 4);
    file.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
    file.write(reinterpret_cast<const char*>(tail.data()), 4);
}

// 8-bit grey PNG, deflate with stored blocks only.
void writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& grey)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), grey.begin() + y * width, grey.begin() + (y + 1) * width);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        if (raw.empty())
            break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    putBig(z, (b << 16) | a);

    std::vector<uint8_t> ihdr;
    putBig(ihdr, uint32_t(width));
    putBig(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    std::ofstream file(path, std::ios::binary);
    file.write("\x89PNG\r\n\x1a\n", 8);
    chunk(file, "IHDR", ihdr);
    chunk(file, "IDAT", z);
    chunk(file, "IEND", {});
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
