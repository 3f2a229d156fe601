// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Reads a font picture: 256 glyphs drawn as text art.
//
//   # comment (only between glyphs)
//   glyph N [description]      N = 0..255, in order
//   ........                   16 rows of 8 characters, '#' ink, '.' blank,
//   ...                        row 0 first, leftmost character = bit 7
//
// Blank lines between glyphs are ignored. Inside a glyph every line is a row, so a
// row that starts with '#' is ink, not a comment.
#pragma once

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

struct FontPicture {
    std::array<std::array<unsigned char, 16>, 256> rows{};
    std::array<std::string, 256> descriptions;
};

// Thrown with "FILE:LINE: what is wrong".
class FontPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline FontPicture readFontPicture(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw FontPictureError(path + ": cannot open");

    FontPicture font;
    int line = 0;
    auto fail = [&](const std::string& what) {
        throw FontPictureError(path + ":" + std::to_string(line) + ": " + what);
    };

    std::string text;
    int next = 0;       // the glyph expected next
    int row = -1;       // row being read of glyph next - 1, or -1 between glyphs
    while (std::getline(in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();

        if (row >= 0) {
            if (text.size() != 8)
                fail("row " + std::to_string(row) + " of glyph " + std::to_string(next - 1) + " has " +
                     std::to_string(text.size()) + " characters, expected 8");
            unsigned char bits = 0;
            for (int i = 0; i < 8; ++i) {
                if (text[i] == '#')
                    bits |= 0x80 >> i;
                else if (text[i] != '.')
                    fail("row " + std::to_string(row) + " of glyph " + std::to_string(next - 1) +
                         ": bad character '" + text[i] + "', expected '#' or '.'");
            }
            font.rows[next - 1][row] = bits;
            row = row == 15 ? -1 : row + 1;
            continue;
        }

        if (text.empty() || text[0] == '#')
            continue;

        std::istringstream header(text);
        std::string word;
        long number = -1;
        if (!(header >> word) || word != "glyph" || !(header >> number) ||
            (header.peek() != EOF && header.peek() != ' '))
            fail("expected 'glyph N', found '" + text + "'");
        if (number < 0 || number > 255)
            fail("glyph number " + std::to_string(number) + " is outside 0..255");
        if (next > 255)
            fail("glyph " + std::to_string(number) + " after glyph 255");
        if (number != next)
            fail("glyph " + std::to_string(number) + " out of order, expected glyph " + std::to_string(next));
        std::getline(header >> std::ws, font.descriptions[next]);
        ++next;
        row = 0;
    }

    if (row >= 0)
        fail("end of file inside glyph " + std::to_string(next - 1) + ", which has " + std::to_string(row) +
             " of 16 rows");
    if (next < 256)
        fail("end of file after " + std::to_string(next) + " glyphs; glyph " + std::to_string(next) +
             " is missing");
    return font;
}
