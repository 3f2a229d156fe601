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
