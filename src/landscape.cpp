// The landscape: 100 rows of 7 x 8 tiles, far to near, heights and colours from the heightmap.
#include "landscape.h"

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
    Sint16 x[tileCount];            // (k * 600) / d + 74, row after row
    Sint16 y[rowCount][256];        // (150 * (3r - h)) / (d + 50) + 60, by height h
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
        for (int k = 0; k < tilesInRow(r); ++k)
            tables.x[i++] = static_cast<Sint16>((k * 600) / depth + 74);
        for (int height = 0; height < 256; ++height)
            tables.y[r][height] = static_cast<Sint16>((150 * (3 * r - height)) / (depth + 50) + 60);
    }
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

// Fills one stretch of a row's tiles, over which neither map column wraps.
inline void fillTiles(const Uint8* heights, const Uint8* samples, const Sint16* x, const Sint16* end,
                      const Sint16* y, SDL_Surface* target)
{
    SDL_Rect tileRect;
    while (x != end) {
        // SDL_FillRect clips the rectangle in place, so all four fields are set anew.
        tileRect.x = *x++;
        tileRect.y = y[*heights++];
        tileRect.w = 7;
        tileRect.h = 8;
        SDL_FillRect(target, &tileRect, tables.colour[*samples++]);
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
    const int baseRow = motion.pathRow[time.pathIndex];
    const int firstColumn = motion.pathCol[time.pathIndex] % mapSize;
    const int firstSampleColumn = (firstColumn + sampleOffset) % mapSize;
    const Sint16* x = tables.x;
    for (int r = 0; r < rowCount; ++r) {
        const Uint8* const mapRow = map + ((r + baseRow) % mapSize) * mapSize;
        const Sint16* const rowEnd = x + tilesInRow(r);
        int column = firstColumn;
        int sampleColumn = firstSampleColumn;
        // The row's tiles in up to three stretches, split where a column wraps to 0.
        while (x != rowEnd) {
            int stretch = static_cast<int>(rowEnd - x);
            if (stretch > mapSize - column)
                stretch = mapSize - column;
            if (stretch > mapSize - sampleColumn)
                stretch = mapSize - sampleColumn;
            fillTiles(mapRow + column, mapRow + sampleColumn, x, x + stretch, tables.y[r], screen);
            x += stretch;
            column = (column + stretch) % mapSize;
            sampleColumn = (sampleColumn + stretch) % mapSize;
        }
    }
}
