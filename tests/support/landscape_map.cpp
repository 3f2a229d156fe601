// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
#include "support/landscape_map.h"

#include <algorithm>

// Draws the landscape from a hand-set map and, separately, works out the expected picture tile by
// tile. draw() goes through the intro's drawLandscape, while referenceLandscape needs only the
// map's bytes, the window position and the packing.
LandscapeMap::LandscapeMap()
    : map_(SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 300, 8, 0, 0, 0, 0)), tables_(new MotionTables())
{
    clear();
}

LandscapeMap::~LandscapeMap()
{
    SDL_FreeSurface(map_);
}

void LandscapeMap::draw(int baseRow, int baseCol)
{
    // Entry 7 matches the index given to FrameTime below.
    tables_->pathRow[7] = baseRow;
    tables_->pathCol[7] = baseCol;
    drawLandscape(map_, *tables_, FrameTime{7, 7, false});
}

std::vector<uint16_t> referenceLandscape(const Uint8* map, int baseRow, int baseCol, PixelLayout packing)
{
    std::vector<uint16_t> pixels(320 * 240, untouched);
    const auto truncatedQuotient = [](int a, int b) { return a >= 0 ? a / b : -(-a / b); };
    for (int r = 0; r < 100; ++r) {
        const int d = 298 - 2 * r;
        const int row = (r + baseRow) % 300;
        // The tile count shrinks with d: 99 + 24 = 123 at r = 0, 33 + 8 = 41 at r = 99.
        for (int k = 0; k < d / 3 + d / 12; ++k) {
            const int h = map[row * 300 + (k + baseCol) % 300];
            const int v = map[row * 300 + (k + baseCol + 20) % 300];
            const int x = k * 600 / d + 74;
            // Rounds towards zero: r = 0, h = 255 gives -38250 / 348 = -109, so y = -49 and the
            // tile is clipped away.
            const int y = truncatedQuotient(150 * (3 * r - h), d + 50) + 60;
            const int colour = packing == PixelLayout::rgb565 ? (v / 8) << 11 | (v / 4 + 5) << 5 | (v / 8 + 10)
                                                              : (v / 8) << 10 | ((v + 20) / 8) << 5 | ((v + 80) / 8);
            for (int py = std::max(y, 0); py <= std::min(y + 7, 239); ++py)
                for (int px = std::max(x, 0); px <= std::min(x + 6, 319); ++px)
                    pixels[py * 320 + px] = uint16_t(colour);
        }
    }
    return pixels;
}
