// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Loading the two bitmaps, the heightmap's shape check and the logo's colour key.
#include "assets.h"

#include "byte_order.h"

SDL_Surface* loadBitmap(const char* fileName)
{
    return loadBitmap(SDL_RWFromFile(fileName, "rb"));
}

// What SDL's loader gets wrong, checked before it runs. It reads header fields past the
// end of a short file as whatever its variables held, and goes on with them. It takes
// any bit depth a header names: past 8 bits without masks it makes an 8-bit surface with
// no palette, which the logo blit then reads through a null pointer. And it allocates and
// clears every row a header claims before it finds that the file ends early. The rest
// (signature, sizes, compression, colours outside the palette) it reports itself. Leaves
// the stream where it found it.
static const char* bitmapFileProblem(SDL_RWops* file)
{
    static char problem[200];
    const int start = SDL_RWtell(file);
    const int end = SDL_RWseek(file, 0, RW_SEEK_END);
    SDL_RWseek(file, start, RW_SEEK_SET);
    Uint8 header[14 + 40 + 12];  // file header, information header, colour masks
    const int got = SDL_RWread(file, header, 1, sizeof header);
    SDL_RWseek(file, start, RW_SEEK_SET);
    if (start < 0 || end < 0 || got < 2 || header[0] != 'B' || header[1] != 'M')
        return 0;

    const Uint32 infoSize = got < 18 ? 0 : littleEndian(header + 14, 4);
    const bool coreHeader = infoSize == 12;
    if (got < (coreHeader ? 14 + 12 : 14 + 40)) {
        SDL_snprintf(problem, sizeof problem, "it is cut short inside its header, at byte %d", got);
        return problem;
    }
    const Uint32 dataOffset = littleEndian(header + 10, 4);
    const Sint32 width = coreHeader ? Sint32(littleEndian(header + 18, 2)) : Sint32(littleEndian(header + 18, 4));
    const Sint32 height = coreHeader ? Sint32(littleEndian(header + 20, 2)) : Sint32(littleEndian(header + 22, 4));
    const int bits = int(littleEndian(header + (coreHeader ? 24 : 28), 2));
    const Uint32 compression = coreHeader ? 0 : littleEndian(header + 30, 4);

    if (bits != 1 && bits != 4 && bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) {
        SDL_snprintf(problem, sizeof problem,
                     "its header gives %d bits per pixel; a bitmap must have 1, 4, 8, 15, 16, 24 or 32", bits);
        return problem;
    }
    // SDL reads three colour masks after the 40-byte header unless the pixels follow it.
    const bool masksRead = !coreHeader && (bits == 15 || bits == 16 || bits == 32) &&
                           (compression == 3 || (compression == 0 && dataOffset != 14 + infoSize));
    if (masksRead && got < 14 + 40 + 12) {
        SDL_snprintf(problem, sizeof problem, "it is cut short inside its colour masks, at byte %d", got);
        return problem;
    }
    if (width <= 0 || height == 0 || (compression != 0 && compression != 3))
        return 0;
    const Uint32 rows = height < 0 ? Uint32(0) - Uint32(height) : Uint32(height);
    const Uint64 rowBytes = (Uint64(width) * Uint64(bits) + 31) / 32 * 4;
    if (Uint64(start) + dataOffset + rowBytes * rows > Uint64(end)) {
        SDL_snprintf(problem, sizeof problem,
                     "it is cut short: its header promises %d x %u pixels at %d bits per pixel from byte %u on, "
                     "but the file ends at byte %d",
                     int(width), unsigned(rows), bits, unsigned(dataOffset), end - start);
        return problem;
    }
    return 0;
}

SDL_Surface* loadBitmap(SDL_RWops* file)
{
    if (file) {
        if (const char* problem = bitmapFileProblem(file)) {
            SDL_SetError("%s", problem);
            SDL_RWclose(file);
            return 0;
        }
    }
    return SDL_LoadBMP_RW(file, 1);
}

// No check of the row width: SDL pads an 8-bit surface's rows to 4 bytes only, so rows of
// 300 pixels are 300 bytes apart, as the landscape reads them.
const char* heightMapProblem(const SDL_Surface* heightMap)
{
    const int bits = heightMap->format->BitsPerPixel;
    if (bits == 8 && heightMap->w == 300 && heightMap->h >= 300)
        return 0;
    static char problem[200];
    SDL_snprintf(problem, sizeof problem,
                 "it loads as %d bits per pixel, %d x %d pixels, rows %d bytes apart; a heightmap "
                 "must be 8 bits per pixel, 300 pixels wide and at least 300 rows high",
                 bits, heightMap->w, heightMap->h, heightMap->pitch);
    return problem;
}

void giveLogoColourKey(SDL_Surface* logo)
{
    SDL_SetColorKey(logo, SDL_SRCCOLORKEY, SDL_MapRGB(logo->format, 255, 0, 255));
}
