// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// A heightmap and motion tables made by hand for the landscape's tests, and an independent
// reference of the landscape's picture straight from its rules.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "landscape.h"
#include "support/offscreen.h"

// No tile colour has blue 1 with red and green 0, in either packing.
constexpr uint16_t untouched = 0x0001;

// A 300 x 300 8-bit map, all 0 until set, drawn with the path index reading any window.
class LandscapeMap {
public:
    LandscapeMap();
    ~LandscapeMap();
    LandscapeMap(const LandscapeMap&) = delete;
    LandscapeMap& operator=(const LandscapeMap&) = delete;

    void clear() { SDL_memset(map_->pixels, 0, 300 * 300); }
    void set(int row, int column, int value) { static_cast<Uint8*>(map_->pixels)[row * 300 + column] = Uint8(value); }
    const Uint8* bytes() const { return static_cast<const Uint8*>(map_->pixels); }

    // One frame whose path index reads the given window position.
    void draw(int baseRow = 0, int baseCol = 0);

    SDL_Surface* map_;
    std::unique_ptr<MotionTables> tables_;
};

// Every tile's clipped rectangle, in painter's order, into a plain pixel array that starts
// as `untouched`; colours packed 5-6-5 or 5-5-5 by the rule written out here.
std::vector<uint16_t> referenceLandscape(const Uint8* map, int baseRow, int baseCol, PixelLayout packing);
