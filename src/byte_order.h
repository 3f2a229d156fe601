// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Numbers stored in files, read byte by byte: the bitmap header and the music check.
#ifndef DEMO_BYTE_ORDER_H
#define DEMO_BYTE_ORDER_H

#include <SDL.h>

// A number stored in COUNT bytes (at most 4), least significant first.
inline Uint32 littleEndian(const Uint8* bytes, int count)
{
    Uint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The same, most significant first.
inline Uint32 bigEndian(const Uint8* bytes, int count)
{
    Uint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

#endif
