// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The landscape: 100 rows of 7 x 8 tiles, far to near, heights and colours from the heightmap.
#include "landscape.h"

#include <stddef.h>
#include <string.h>

#include "quotient_steps.h"
#include "screen.h"

namespace {

enum { rowCount = 100, tileCount = 8216, mapSize = 300, sampleOffset = 20 };

inline int depthOf(int r)
{
    return 298 - 2 * r;
}

inline int tilesInRow(int r)
{
    return depthOf(r) / 3 + depthOf(r) / 12;
}

// A tile's SDL_Rect as the two 4-byte halves SDL reads: x and y, then w and h. The fields
// do not overlap, so the OR of a half holding only x with one holding only y is the image of
// both in any byte order; w and h are the same for every tile. Two word stores set all four
// fields for the fill, also on a 32-bit core.
typedef Uint32 HalfImage;
typedef char halvesFitSdlRect[sizeof(SDL_Rect) == 2 * sizeof(HalfImage) ? 1 : -1];

// half 0: x and y; half 1: w and h
HalfImage halfOf(int half, Sint16 x, Sint16 y, Uint16 w, Uint16 h)
{
    const SDL_Rect rect = rectangle(x, y, w, h);
    HalfImage image;
    memcpy(&image, reinterpret_cast<const char*>(&rect) + half * sizeof image, sizeof image);
    return image;
}

// Everything a tile's rectangle and colour depend on, worked out once with the rule's own
// expressions: x from the row and the tile number, y from the row and the height, the
// colour from the sample. The frame then only looks them up, which keeps the 8216 fills
// nearly all of the landscape's cost.
//
// Division truncates toward zero, also for the negative dividends of tiles higher than
// 3r: at r = 0, h = 1 the tile sits at y = 60, not 59. The colour sums v + 20 and v + 80
// stay whole ints: no field is clamped or wrapped to 8 bits.
struct TileTables {
    bool laidOut;
    HalfImage x[tileCount];         // x = (k * 600) / d + 74; row after row
    HalfImage y[rowCount][256];     // y = (150 * (3r - h)) / (d + 50) + 60, by height h
    HalfImage wh;                   // w = 7, h = 8
    bool packed;
    int packedFor;                  // the colour format the colours below were packed for
    Uint32 colour[256];             // packColour(v, v + 20, v + 80), by sample v
};

TileTables tables;

void layOutTiles()
{
    int i = 0;
    for (int r = 0; r < rowCount; ++r) {
        const int depth = depthOf(r);
        QuotientSteps x(0, 600, depth);                  // (k * 600) / d for k = 0, 1, ...
        for (int k = 0; k < tilesInRow(r); ++k)
            tables.x[i++] = halfOf(0, static_cast<Sint16>(x.next() + 74), 0, 0, 0);
        QuotientSteps y(150 * 3 * r, -150, depth + 50);  // (150 * (3r - h)) / (d + 50) for h = 0, 1, ...
        for (int height = 0; height < 256; ++height)
            tables.y[r][height] = halfOf(0, 0, static_cast<Sint16>(y.next() + 60), 0, 0);
    }
    tables.wh = halfOf(1, 0, 0, 7, 8);
    tables.laidOut = true;
}

// The desktop packs by the screen's format, known only once the display is open (and the
// tests change it between screens), so the colours follow the format bytes.
void packColours()
{
    // The five format bytes are losses of 0..8 bits and shifts of 0..15.
    const int format = rL | rS << 6 | gL << 12 | gS << 18 | bL << 24;
    if (tables.packed && tables.packedFor == format)
        return;
    for (int sample = 0; sample < 256; ++sample)
        tables.colour[sample] = static_cast<Uint32>(packColour(sample, sample + 20, sample + 80));
    tables.packedFor = format;
    tables.packed = true;
}

// Fills one stretch of a row's tiles, over which neither map column wraps. The pointers are
// taken from the stretch's end and indexed from -count up to 0, so one index steps them all.
// The screen is read from its global at each fill: one load, and no register held for it.
// Kept out of line, the tables' addresses arrive as arguments and stay in registers across
// the fills instead of being worked out anew for each.
#ifdef __GNUC__
__attribute__((noinline))
#endif
void fillTiles(const Uint8* heights, const Uint8* samples, const HalfImage* x, ptrdiff_t count,
               const HalfImage* y, HalfImage wh, const Uint32* colour)
{
    heights += count;
    samples += count;
    x += count;
    SDL_Rect tileRect;
    char* const halves = reinterpret_cast<char*>(&tileRect);
    for (ptrdiff_t i = -count; i != 0; ++i) {
        // SDL_FillRect clips the rectangle in place, so all four fields are set anew.
        const HalfImage xy = x[i] | y[heights[i]];
        memcpy(halves, &xy, sizeof xy);
        memcpy(halves + sizeof xy, &wh, sizeof wh);
        SDL_FillRect(screen, &tileRect, colour[samples[i]]);
    }
}

}  // namespace

void prepareLandscape()
{
    if (!tables.laidOut)
        layOutTiles();
    packColours();
}

// Per tile k of row r: height h and sample v are the map bytes at (R, (k + baseCol) mod 300)
// and 20 columns further right, wrapping within map row R = (r + baseRow) mod 300; the tile
// is filled at (x, y) from the tables above, 7 x 8, in the sample's colour.
void drawLandscape(const SDL_Surface* heightMap, const MotionTables& motion, const FrameTime& time)
{
    prepareLandscape();

    const Uint8* const map = static_cast<const Uint8*>(heightMap->pixels);
    const int firstColumn = motion.pathCol[time.pathIndex] % mapSize;
    int firstSampleColumn = firstColumn + sampleOffset;
    if (firstSampleColumn >= mapSize)
        firstSampleColumn -= mapSize;
    int mapRow = motion.pathRow[time.pathIndex] % mapSize;
    const HalfImage* x = tables.x;
    for (int r = 0; r < rowCount; ++r) {
        const Uint8* const rowBytes = map + mapRow * mapSize;
        int column = firstColumn;
        int sampleColumn = firstSampleColumn;
        // The row's tiles in up to three stretches, split where a column wraps to 0. A row
        // is shorter than the map, so each column wraps at most once.
        int left = tilesInRow(r);
        while (left != 0) {
            int stretch = left;
            if (stretch > mapSize - column)
                stretch = mapSize - column;
            if (stretch > mapSize - sampleColumn)
                stretch = mapSize - sampleColumn;
            fillTiles(rowBytes + column, rowBytes + sampleColumn, x, stretch, tables.y[r], tables.wh, tables.colour);
            x += stretch;
            left -= stretch;
            column += stretch;
            if (column == mapSize)
                column = 0;
            sampleColumn += stretch;
            if (sampleColumn == mapSize)
                sampleColumn = 0;
        }
        if (++mapRow == mapSize)
            mapRow = 0;
    }
}
