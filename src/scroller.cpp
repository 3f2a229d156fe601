// The text scroller: glyphs rendered into a column buffer every third frame, the buffer
// shifted three columns left and plotted every frame with a per-row vertical wave.
#include "scroller.h"

#include "fonts.h"
#include "message.h"
#include "screen.h"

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
// column reaches the right edge a second time before the next glyph step.
void shiftAndDrawScroller(Scroller& scroller, const MotionTables& tables, const FrameTime& time)
{
    int rowY[scrollRows];
    for (int r = 0; r < scrollRows; ++r)
        rowY[r] = 200 + r + waveAt(tables, time, r);
    for (int c = 0; c < 195; ++c) {
        for (int r = 0; r < scrollRows; ++r) {
            const int value = cell(scroller, c + 3, r);
            cell(scroller, c, r) = value;
            if (value)
                putPixel(130 + c, rowY[r], static_cast<unsigned int>(value));
        }
    }
}
