// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The two 8 x 16 bitmap fonts (code page 437 layout) and text drawing.
#ifndef DEMO_FONTS_H
#define DEMO_FONTS_H

// Glyph c is rows 16c .. 16c + 15, row 0 at the top; bit 7 is the leftmost pixel.
extern const unsigned char font1[256][16];
// Part of the drawing layer's interface: the intro's frame does not use it.
extern const unsigned char font2[256][16];

typedef const unsigned char (*Font)[16];

// Part of the drawing layer's interface, like putLargeText: the intro's frame draws no
// text with them (the scroller reads font1's rows itself).
// Glyph rows 0..14, bits 7..1 at x offsets 1..7 of an 8-pixel cell; ink only, through putPixel.
void putText(int x, int y, const char* text, Font font, int colour);
// The same with every glyph row drawn on two pixel rows.
void putLargeText(int x, int y, const char* text, Font font, int colour);

#endif
