// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
#include "support/offscreen.h"

#include "screen.h"

// Puts a 320 x 240 16-bit SDL surface in the place of the program's global screen and gives the
// tests direct access to its pixels. The constructor assigns screen before captureColourFormat
// runs, then clears the picture. The pixel methods go through picture_, not surface_->pixels, so
// they reach the picture whether or not the surface is locked. The destructor sets screen to null
// whatever it held before, so two of these must not overlap.
OffscreenScreen::OffscreenScreen(PixelLayout layout, int pitch, Reach reach)
{
    Uint32 r = 0xF800, g = 0x07E0, b = 0x001F;
    if (layout == PixelLayout::rgb555) {
        r = 0x7C00;
        g = 0x03E0;
    } else if (layout == PixelLayout::bgr565) {
        r = 0x001F;
        b = 0xF800;
    }
    if (pitch == 0 && reach == Reach::always) {
        surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, r, g, b, 0);
        picture_ = static_cast<uint8_t*>(surface_->pixels);
    } else {
        pitch = pitch ? pitch : 640;
        // Centred: 8 rows and 16 pixels into the buffer, which holds whatever is drawn unlocked.
        const int offset = reach == Reach::onlyWhileLocked ? 8 * pitch + 16 * 2 : 0;
        // With pitch 640 the offset is 8 * 640 + 32 = 5152 bytes, so the zeroed buffer has 5152 +
        // 153600 bytes and the shifted picture still fits.
        memory_ = new uint8_t[offset + pitch * 240]();
        surface_ = SDL_CreateRGBSurfaceFrom(memory_, 320, 240, 16, pitch, r, g, b, 0);
        surface_->offset = offset;
        picture_ = memory_ + offset;
    }
    screen = surface_;
    captureColourFormat();
    fill(0);
}

OffscreenScreen::~OffscreenScreen()
{
    screen = nullptr;
    SDL_FreeSurface(surface_);
    // SDL does not free pixels passed to SDL_CreateRGBSurfaceFrom, so they are released here,
    // after the surface that uses them; null when SDL allocated them.
    delete[] memory_;
}

uint16_t OffscreenScreen::at(int x, int y) const
{
    // The pitch counts bytes, so the row is added before the cast to 16-bit pixels.
    return reinterpret_cast<const uint16_t*>(picture_ + y * surface_->pitch)[x];
}

void OffscreenScreen::set(int x, int y, uint16_t value)
{
    reinterpret_cast<uint16_t*>(picture_ + y * surface_->pitch)[x] = value;
}

void OffscreenScreen::fill(uint16_t value)
{
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            set(x, y, value);
}

int OffscreenScreen::countNot(uint16_t value) const
{
    int count = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            count += at(x, y) != value;
    return count;
}
