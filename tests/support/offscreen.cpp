#include "support/offscreen.h"

#include "screen.h"

OffscreenScreen::OffscreenScreen(PixelLayout layout, int pitch)
{
    const bool is565 = layout == PixelLayout::rgb565;
    const Uint32 r = is565 ? 0xF800 : 0x7C00, g = is565 ? 0x07E0 : 0x03E0, b = 0x001F;
    if (pitch == 0) {
        surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, r, g, b, 0);
    } else {
        memory_ = new uint8_t[pitch * 240]();
        surface_ = SDL_CreateRGBSurfaceFrom(memory_, 320, 240, 16, pitch, r, g, b, 0);
    }
    screen = surface_;
    captureColourFormat();
    fill(0);
}

OffscreenScreen::~OffscreenScreen()
{
    screen = nullptr;
    SDL_FreeSurface(surface_);
    delete[] memory_;
}

uint16_t OffscreenScreen::at(int x, int y) const
{
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch)[x];
}

void OffscreenScreen::fill(uint16_t value)
{
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch)[x] = value;
}

int OffscreenScreen::countNot(uint16_t value) const
{
    int count = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            count += at(x, y) != value;
    return count;
}
