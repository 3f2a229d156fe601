/* SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
 * SPDX-License-Identifier: MIT */
/* SDL_FillRect over a table of rectangles and many random ones, on 16-bit surfaces of
 * several shapes (a 320 x 240 screen, a narrow one whose rows are not word-aligned, one
 * with wider rows, clipped ones, a locked one), each inside a buffer with guard bytes
 * around it. Prints one line per case: the fill's return value and a hash of the whole
 * buffer; the same SDL fill gives the same lines wherever it runs, so the lines of a
 * changed fill are compared with those of SDL's own. Exits 1 if a fill wrote outside its
 * surface. C89, no floating point: it also runs on the console's C library. */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

#define GUARD 64
#define GUARD_BYTE 0xA5

static unsigned char buffer[GUARD + 2048 * 260 + GUARD];
static unsigned long randomState = 12345;

static unsigned long nextRandom(void)
{
    randomState = randomState * 1103515245UL + 12345UL;
    return (randomState >> 8) & 0xFFFFFFUL;
}

static unsigned long hashBuffer(size_t size)
{
    unsigned long hash = 2166136261UL;
    size_t i;
    for (i = 0; i < size; ++i)
        hash = ((hash ^ buffer[i]) * 16777619UL) & 0xFFFFFFFFUL;
    return hash;
}

struct Shape {
    const char *name;
    int w, h, pitch;
    int clipX, clipY, clipW, clipH; /* clipW 0: no clip rectangle */
    int locked;
};

static const struct Shape shapes[] = {
    {"screen 320x240", 320, 240, 640, 0, 0, 0, 0, 0},
    {"screen locked", 320, 240, 640, 0, 0, 0, 0, 1},
    {"narrow 7x9, rows of 14 bytes", 7, 9, 14, 0, 0, 0, 0, 0},
    {"odd 33x17, rows of 70 bytes", 33, 17, 70, 0, 0, 0, 0, 0},
    {"wide rows 320x240 of 2048 bytes", 320, 240, 2048, 0, 0, 0, 0, 0},
    {"clipped to 13,7 40x30", 64, 48, 128, 13, 7, 40, 30, 0},
    {"clipped to 1,1 5x5", 16, 16, 32, 1, 1, 5, 5, 0}
};

/* Rectangles of widths 0 to 24 from odd and even columns, at the clip rectangle's corner
   and across each of its edges. */
static const int fixedRects[][4] = {
    {0, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, 7, 8}, {1, 0, 7, 8}, {2, 3, 8, 8}, {3, 3, 8, 8},
    {5, 5, 2, 9}, {4, 2, 16, 4}, {5, 2, 16, 4}, {6, 1, 17, 3}, {7, 1, 24, 2}, {0, 0, 0, 5},
    {0, 0, 5, 0}, {-3, -2, 7, 8}, {-7, 0, 7, 8}, {-8, 0, 7, 8}, {0, -8, 7, 8}, {-32768, -32768, 65535, 65535},
    {1, 1, 2, 2}, {2, 1, 3, 3}, {3, 2, 4, 1}, {4, 2, 5, 2}, {1, 3, 6, 3}, {2, 4, 8, 5}, {1, 4, 9, 2}
};

static int runCase(const struct Shape *shape, int caseNumber, SDL_Rect *rect, Uint32 colour)
{
    size_t size = GUARD + (size_t)shape->pitch * shape->h + GUARD;
    SDL_Surface *surface;
    int result, i, failed = 0;
    char text[64];
    memset(buffer, GUARD_BYTE, sizeof buffer);
    for (i = 0; i < shape->pitch * shape->h; ++i)
        buffer[GUARD + i] = (unsigned char)(i * 7 + 3);
    surface = SDL_CreateRGBSurfaceFrom(buffer + GUARD, shape->w, shape->h, 16, shape->pitch,
                                       0xF800, 0x07E0, 0x001F, 0);
    if (!surface) {
        printf("no surface: %s\n", SDL_GetError());
        return 1;
    }
    if (shape->clipW) {
        SDL_Rect clip;
        clip.x = (Sint16)shape->clipX;
        clip.y = (Sint16)shape->clipY;
        clip.w = (Uint16)shape->clipW;
        clip.h = (Uint16)shape->clipH;
        SDL_SetClipRect(surface, &clip);
    }
    if (shape->locked)
        SDL_LockSurface(surface);
    result = SDL_FillRect(surface, rect, colour);
    if (shape->locked)
        SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    for (i = 0; i < GUARD; ++i)
        if (buffer[i] != GUARD_BYTE || buffer[size - GUARD + i] != GUARD_BYTE)
            failed = 1;
    if (rect)
        sprintf(text, "%d,%d %ux%u", rect->x, rect->y, rect->w, rect->h);
    else
        strcpy(text, "whole surface");
    printf("%s #%d %s colour %08lx: %d %08lx%s\n", shape->name, caseNumber, text, (unsigned long)colour,
           result, hashBuffer(size), failed ? " WROTE OUTSIDE" : "");
    return failed;
}

int main(void)
{
    int failures = 0;
    unsigned s;
    for (s = 0; s < sizeof shapes / sizeof shapes[0]; ++s) {
        const struct Shape *shape = &shapes[s];
        const int left = shape->clipW ? shape->clipX : 0, top = shape->clipW ? shape->clipY : 0;
        const int right = shape->clipW ? shape->clipX + shape->clipW : shape->w;
        const int bottom = shape->clipW ? shape->clipY + shape->clipH : shape->h;
        int n = 0, i;
        unsigned r;
        failures += runCase(shape, n++, NULL, 0x1234);
        for (r = 0; r < sizeof fixedRects / sizeof fixedRects[0]; ++r) {
            /* as given from the clip rectangle's corner, then straddling its left, right,
               top and bottom edge */
            const int w = fixedRects[r][2], h = fixedRects[r][3];
            int p;
            for (p = 0; p < 5; ++p) {
                SDL_Rect rect;
                int x = left + fixedRects[r][0], y = top + fixedRects[r][1];
                if (p == 1) x = left - w / 2;
                if (p == 2) x = right - w / 2;
                if (p == 3) y = top - h / 2;
                if (p == 4) y = bottom - h / 2;
                rect.x = (Sint16)x;
                rect.y = (Sint16)y;
                rect.w = (Uint16)w;
                rect.h = (Uint16)h;
                failures += runCase(shape, n++, &rect, p == 4 ? 0 : 0xFFFF0000UL | (r * 40503UL & 0xFFFF));
            }
        }
        for (i = 0; i < 400; ++i) {
            SDL_Rect rect;
            rect.x = (Sint16)((int)(nextRandom() % (unsigned long)(shape->w + 40)) - 20);
            rect.y = (Sint16)((int)(nextRandom() % (unsigned long)(shape->h + 40)) - 20);
            rect.w = (Uint16)(nextRandom() % 25);
            rect.h = (Uint16)(nextRandom() % 12);
            failures += runCase(shape, n++, &rect, (Uint32)nextRandom() << 8 | (Uint32)(nextRandom() & 0xFF));
        }
    }
    return failures ? 1 : 0;
}
