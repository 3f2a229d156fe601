// The landscape: 100 rows of 7 x 8 tiles, far to near, heights and colours from the heightmap.
#include "landscape.h"

#include "assets.h"
#include "screen.h"

// Division truncates toward zero, also for the negative dividends of tiles higher than
// 3r: at r = 0, h = 1 the tile sits at y = 60, not 59. The colour sums v + 20 and v + 80
// stay whole ints: no field is clamped or wrapped to 8 bits.
void drawLandscape(const SDL_Surface* heightMap, const MotionTables& tables, const FrameTime& time)
{
    const int baseRow = tables.pathRow[time.pathIndex];
    const int baseCol = tables.pathCol[time.pathIndex];
    SDL_Rect tileRect;
    for (int r = 0; r < 100; ++r) {
        const int depth = 298 - 2 * r;
        const int tiles = depth / 3 + depth / 12;
        const int mapRow = (r + baseRow) % 300;
        for (int k = 0; k < tiles; ++k) {
            const int height = heightMapByte(heightMap, mapRow, (k + baseCol) % 300);
            const int sample = heightMapByte(heightMap, mapRow, (k + baseCol + 20) % 300);
            // SDL_FillRect clips the rectangle in place, so all four fields are set anew.
            tileRect.x = static_cast<Sint16>((k * 600) / depth + 74);
            tileRect.y = static_cast<Sint16>((150 * (3 * r - height)) / (depth + 50) + 60);
            tileRect.w = 7;
            tileRect.h = 8;
            SDL_FillRect(screen, &tileRect, packColour(sample, sample + 20, sample + 80));
        }
    }
}
