// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// An off-screen 320 x 240 16-bit surface standing in for the display while a test runs.
#pragma once

#include <SDL.h>
#include <cstdint>

enum class PixelLayout { rgb565, rgb555, bgr565 };

// Where the picture's pixels can be reached. Some full-screen drivers centre the 320 x 240
// picture in a larger mode: SDL then points the surface's pixels at the picture only while
// the surface is locked (its offset), and what is drawn while it is unlocked lands above and
// to the left of it. A centred screen makes that visible to the picture checks.
enum class Reach { always, onlyWhileLocked };

class OffscreenScreen {
public:
    // pitch 0 means the surface's natural 640 bytes.
    explicit OffscreenScreen(PixelLayout layout = PixelLayout::rgb565, int pitch = 0, Reach reach = Reach::always);
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

    // The picture itself, locked or not.
    uint16_t at(int x, int y) const;
    void set(int x, int y, uint16_t value);
    void fill(uint16_t value);
    // How many pixels differ from value.
    int countNot(uint16_t value) const;

private:
    SDL_Surface* surface_;
    uint8_t* memory_ = nullptr;
    uint8_t* picture_;
};

// The packing rules written out for expectations.
constexpr uint16_t rgb565(int r, int g, int b) { return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }
constexpr uint16_t rgb555(int r, int g, int b) { return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)); }
