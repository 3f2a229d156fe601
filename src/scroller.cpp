// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The text scroller: glyphs rendered into a column buffer every third frame, the buffer
// shifted three columns left and plotted every frame with a per-row vertical wave.
#include "scroller.h"

#include "fonts.h"
#include "message.h"
#include "screen.h"

// The shift moves columns 0..194; of these, 0..189 are plotted at x = 130..319.
enum { movedColumns = 195, onScreenColumns = 190 };

static inline int& cell(Scroller& scroller, int column, int row)
{
    return scroller.scrollBuf[scrollRows * column + row];
}

void setUpScroller(Scroller& scroller)
{
    for (int i = 0; i < scrollColumns * scrollRows; ++i)
        scroller.scrollBuf[i] = 0;
    scroller.scrollPos = scrollText;
}

// Glyph rows 2..14 each fill two buffer rows; bits 7..1 go to columns 189..195, ink or 0.
// The NUL's own glyph is rendered too before the message starts again.
void renderNextGlyph(Scroller& scroller)
{
    const unsigned char c = static_cast<unsigned char>(*scroller.scrollPos);
    for (int k = 0; k < scrollRows; ++k) {
        const unsigned char bits = font1[c][(k + 4) / 2];
        const int colour = RGB2value(static_cast<unsigned char>(78 + 7 * k),
                                     static_cast<unsigned char>(158 + 2 * k),
                                     static_cast<unsigned char>(158 + 2 * k));
        for (int n = 1; n <= 7; ++n)
            cell(scroller, 196 - n, k) = (bits >> n) & 1 ? colour : 0;
    }
    scroller.scrollPos = c ? scroller.scrollPos + 1 : scrollText;
}

// Columns 3..197 move to 0..194; column 195 keeps its value, so the newest glyph's last
// column reaches the right edge a second time before the next glyph step. Every non-empty
// moved cell (c, r) is plotted at x = 130 + c, y = 200 + r + wave, a later row over an
// earlier one. The buffer is column-major, so the move is one pass from the front, and each
// cell is read once for both. The clipping is done per row and per column, not per cell:
// a row whose y falls off the screen, and columns 190..194 (x = 320..324, past the right
// edge), are plotted into a line nobody sees.
void shiftAndDrawScroller(Scroller& scroller, const MotionTables& tables, const FrameTime& time)
{
    static Uint16 unseen[movedColumns];
    Uint16* onScreen[scrollRows];
    Uint16* offScreen[scrollRows];
    for (int r = 0; r < scrollRows; ++r) {
        const int y = 200 + r + waveAt(tables, time, r);
        onScreen[r] = y >= 0 && y <= 239
                          ? reinterpret_cast<Uint16*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch) + 130
                          : unseen;
        offScreen[r] = unseen;
    }
    int* column = scroller.scrollBuf;
    for (int c = 0; c < movedColumns; ++c, column += scrollRows) {
        Uint16* const* const lines = c < onScreenColumns ? onScreen : offScreen;
        // Unrolled, a column is 26 moves and tests with no loop around them.
#ifdef __GNUC__
#pragma GCC unroll 26
#endif
        for (int r = 0; r < scrollRows; ++r) {
            const int value = column[r + 3 * scrollRows];
            column[r] = value;
            if (value)
                lines[r][c] = static_cast<Uint16>(value);
        }
    }
}
