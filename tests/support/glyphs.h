// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Questions about a glyph's ink, for the font tests.
#pragma once

#include <string>

#include "fonts.h"

inline bool inkIn(Font font, int c, int fromRow, int toRow, unsigned char bits = 0xFF)
{
    for (int r = fromRow; r <= toRow; ++r)
        if (font[c][r] & bits)
            return true;
    return false;
}

// The first or last row of glyph c with ink, or -1 when it has none.
inline int firstInkedRow(Font font, int c)
{
    for (int r = 0; r < 16; ++r)
        if (font[c][r])
            return r;
    return -1;
}

inline int lastInkedRow(Font font, int c)
{
    for (int r = 15; r >= 0; --r)
        if (font[c][r])
            return r;
    return -1;
}

// The characters of from..to that have a property, as a string; those outside 33..126 as "<N>".
template <typename Property>
std::string charactersWhere(int from, int to, Property has)
{
    std::string found;
    for (int c = from; c <= to; ++c)
        if (has(c))
            found += c > 32 && c < 127 ? std::string(1, char(c)) : "<" + std::to_string(c) + ">";
    return found;
}

// The lines of the box-drawing glyphs 179..218 (code page 437): for each arm up, down, left
// and right, 0 for none, 1 for a single line, 2 for a double line.
struct BoxArms {
    int c, up, down, left, right;
};

inline const BoxArms boxDrawingArms[] = {
    {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
    {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
    {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
    {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
    {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
    {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
    {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
    {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
};
