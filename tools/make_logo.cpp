// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Draws the logo panel "HOARLIGHT" by SLEETWISE and writes it as gfx.dat (8-bit palettised
// BMP, 150 x 240, magenta see-through) and the program icon demo.ico (32 x 32, 24-bit).
//
// Usage: make_logo <root>   writes <root>/data/gfx.dat and <root>/ports/windows/demo.ico
//
// Integer arithmetic only: the files must come out byte for byte the same on any compiler
// and machine, and floating point (contraction, libm) would not promise that.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/bmp.h"
#include "formats/ico.h"

namespace {

using i64 = int64_t;

struct Rgb {
    int r, g, b;
};

// ---------------------------------------------------------------- geometry
// Shapes are given in units of 1/8 pixel; the rasteriser works in half-units so that
// sample centres and vertices never share a coordinate by accident.
constexpr int unitsPerPixel = 8;

struct Point {
    i64 x, y;
};
using Contour = std::vector<Point>;
// Contours filled together by the even-odd rule, so an inner contour is a hole.
using Shape = std::vector<Contour>;

i64 roundDiv(i64 n, i64 d)
{
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

i64 ceilDiv(i64 n, i64 d) // d > 0
{
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// Rotation by k * 60 degrees; sin 60 as 887/1024 is close enough for a snowflake.
Point rotate60(Point p, int k)
{
    static const int c[6] = {1024, 512, -512, -1024, -512, 512};
    static const int s[6] = {0, 887, 887, 0, -887, -887};
    k = ((k % 6) + 6) % 6;
    return {roundDiv(p.x * c[k] - p.y * s[k], 1024), roundDiv(p.x * s[k] + p.y * c[k], 1024)};
}

Contour rect(i64 x0, i64 y0, i64 x1, i64 y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// ---------------------------------------------------------------- masks
// A coverage mask sampled s x s times per pixel.
struct Mask {
    int w = 0, h = 0, s = 0; // in samples: w = pixels wide * s
    std::vector<uint8_t> on;

    Mask() = default;
    Mask(int pixelsWide, int pixelsHigh, int samples)
        : w(pixelsWide * samples), h(pixelsHigh * samples), s(samples), on(size_t(w) * h, 0)
    {
    }
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[size_t(y) * w + x]; }
    uint8_t& operator()(int x, int y) { return on[size_t(y) * w + x]; }

    // Centre of sample i in half-units.
    i64 centre(int i) const { return i64(2 * i + 1) * unitsPerPixel / s; }

    void fill(const Shape& shape)
    {
        std::vector<i64> cuts;
        for (int y = 0; y < h; ++y) {
            const i64 py = centre(y);
            cuts.clear();
            for (const Contour& c : shape)
                for (size_t i = 0; i < c.size(); ++i) {
                    Point a = c[i], b = c[(i + 1) % c.size()];
                    a.x *= 2, a.y *= 2, b.x *= 2, b.y *= 2;
                    if ((a.y > py) == (b.y > py))
                        continue;
                    if (a.y > b.y)
                        std::swap(a, b);
                    // Samples left of the crossing: (2k+1) * step < a.x + (py-a.y)(b.x-a.x)/(b.y-a.y).
                    const i64 step = 2 * unitsPerPixel / s;
                    const i64 den = b.y - a.y;
                    const i64 num = a.x * den + (py - a.y) * (b.x - a.x);
                    i64 k = ceilDiv(num - step / 2 * den, step * den);
                    cuts.push_back(std::clamp<i64>(k, 0, w));
                }
            std::sort(cuts.begin(), cuts.end());
            for (size_t i = 0; i + 1 < cuts.size(); i += 2)
                for (i64 x = cuts[i]; x < cuts[i + 1]; ++x)
                    (*this)(int(x), y) = 1;
        }
    }

    void add(const Mask& m)
    {
        for (size_t i = 0; i < on.size(); ++i)
            on[i] |= m.on[i];
    }
    void remove(const Mask& m)
    {
        for (size_t i = 0; i < on.size(); ++i)
            on[i] &= !m.on[i];
    }
    Mask shifted(int dx, int dy) const
    {
        Mask m(*this);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m(x, y) = at(x - dx, y - dy);
        return m;
    }
    int coverage(int px, int py) const
    {
        int n = 0;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                n += on[size_t(py * s + y) * w + px * s + x];
        return n;
    }
};

Mask filled(int w, int h, int s, const Shape& shape)
{
    Mask m(w, h, s);
    m.fill(shape);
    return m;
}

// Chamfer distance (5-7-11 weights, 5 per sample) from every sample where inside holds
// to the nearest one where it does not, or to the canvas border if that counts as an edge.
std::vector<int> distanceInside(const Mask& m, bool inside = true, bool borderIsEdge = false)
{
    const int far = 1 << 28;
    std::vector<int> d(m.on.size());
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = (m.on[i] != 0) == inside ? far : 0;
    struct Step {
        int dx, dy, cost;
    };
    static const Step forward[] = {{-1, 0, 5}, {0, -1, 5}, {-1, -1, 7}, {1, -1, 7}, {-2, -1, 11},
                                   {2, -1, 11}, {-1, -2, 11}, {1, -2, 11}};
    auto relax = [&](int x, int y, int sign) {
        int& here = d[size_t(y) * m.w + x];
        if (here == 0)
            return;
        for (const Step& st : forward) {
            const int nx = x + sign * st.dx, ny = y + sign * st.dy;
            if (nx >= 0 && ny >= 0 && nx < m.w && ny < m.h)
                here = std::min(here, d[size_t(ny) * m.w + nx] + st.cost);
            else if (borderIsEdge)
                here = std::min(here, st.cost);
        }
    };
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            relax(x, y, 1);
    for (int y = m.h - 1; y >= 0; --y)
        for (int x = m.w - 1; x >= 0; --x)
            relax(x, y, -1);
    return d;
}

// Everything within radius (in 1/8 pixels) of the mask.
Mask dilated(const Mask& m, int radius)
{
    const std::vector<int> d = distanceInside(m, false);
    Mask out(m);
    const int limit = radius * 5 * m.s / unitsPerPixel;
    for (size_t i = 0; i < d.size(); ++i)
        out.on[i] = d[i] <= limit;
    return out;
}

// ---------------------------------------------------------------- colour
Rgb mix(Rgb a, Rgb b, int t, int scale = 256)
{
    t = std::clamp(t, 0, scale);
    return {a.r + (b.r - a.r) * t / scale, a.g + (b.g - a.g) * t / scale, a.b + (b.b - a.b) * t / scale};
}

struct Stop {
    int at;
    Rgb colour;
};

// Piecewise linear ramp over 0..256.
Rgb ramp(const std::vector<Stop>& stops, int t)
{
    if (t <= stops.front().at)
        return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at)
            return mix(stops[i - 1].colour, stops[i].colour, t - stops[i - 1].at, stops[i].at - stops[i - 1].at);
    return stops.back().colour;
}

uint32_t hash(uint32_t a, uint32_t b = 0, uint32_t c = 0)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A picture being composed: opaque pixels carry a colour, the rest stay see-through.
struct Picture {
    int w, h;
    std::vector<Rgb> colour;
    std::vector<uint8_t> opaque;
    Picture(int width, int height) : w(width), h(height), colour(size_t(width) * height, Rgb{0, 0, 0}), opaque(size_t(width) * height, 0) {}

    // Lays a layer over the picture. The layer's colour is averaged over the samples it
    // covers in each pixel; over see-through ground it is all or nothing (at least half
    // covered), so no edge pixel ever mixes with the key colour.
    template <class ColourAt>
    void paint(const Mask& m, ColourAt colourAt)
    {
        const int n = m.s * m.s;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                int count = 0, r = 0, g = 0, b = 0;
                for (int sy = 0; sy < m.s; ++sy)
                    for (int sx = 0; sx < m.s; ++sx) {
                        const int x = px * m.s + sx, y = py * m.s + sy;
                        if (!m.on[size_t(y) * m.w + x])
                            continue;
                        const Rgb c = colourAt(x, y);
                        r += c.r, g += c.g, b += c.b, ++count;
                    }
                if (count == 0)
                    continue;
                const Rgb c{std::clamp(r / count, 0, 255), std::clamp(g / count, 0, 255), std::clamp(b / count, 0, 255)};
                const size_t i = size_t(py) * w + px;
                if (!opaque[i]) {
                    if (2 * count >= n)
                        opaque[i] = 1, colour[i] = c;
                } else {
                    colour[i] = mix(colour[i], c, count, n);
                }
            }
    }
};

// ---------------------------------------------------------------- lettering
// The title face: square-cut block capitals on a grid of 20 rows, strokes 5 wide, every
// letter's top-left and bottom-right corners cut off like split ice.
struct Glyph {
    int width;
    std::vector<Contour> contours; // grid units, y down
};

Contour cutBox(int x0, int y0, int x1, int y1, int cutTopLeft, int cutBottomRight)
{
    return {{x0 + cutTopLeft, y0}, {x1, y0}, {x1, y1 - cutBottomRight}, {x1 - cutBottomRight, y1}, {x0, y1}, {x0, y0 + cutTopLeft}};
}

Glyph titleGlyph(char c)
{
    const int k = 4; // corner cut
    switch (c) {
    case 'H':
        return {15, {cutBox(0, 0, 5, 20, k, 0), cutBox(10, 0, 15, 20, 0, k), rect(5, 8, 10, 13)}};
    case 'O':
        return {16, {cutBox(0, 0, 16, 20, k, k), cutBox(5, 5, 11, 15, 1, 1)}};
    case 'A':
        return {16, {{{0, 20}, {0, k}, {k, 0}, {16, 0}, {16, 20}, {11, 20}, {11, 14}, {5, 14}, {5, 20}}, rect(5, 5, 11, 9)}};
    case 'R':
        return {16,
                {{{0, 20}, {0, k}, {k, 0}, {16, 0}, {16, 10}, {13, 13}, {16, 16}, {16, 20}, {11, 20}, {11, 17}, {8, 14}, {5, 14}, {5, 20}},
                 {{5, 5}, {11, 5}, {11, 8}, {10, 9}, {5, 9}}}};
    case 'L':
        return {14, {{{0, k}, {k, 0}, {5, 0}, {5, 15}, {14, 15}, {14, 20 - k}, {14 - k, 20}, {0, 20}}}};
    case 'I':
        return {5, {cutBox(0, 0, 5, 20, 2, 2)}};
    case 'G':
        return {16,
                {{{0, k}, {k, 0}, {16, 0}, {16, 5}, {5, 5}, {5, 15}, {11, 15}, {11, 13}, {8, 13}, {8, 9}, {16, 9}, {16, 20 - k}, {16 - k, 20}, {0, 20}}}};
    case 'T':
        return {16, {{{0, k}, {k, 0}, {16, 0}, {16, 5}, {10, 5}, {10, 20 - 2}, {8, 20}, {5, 20}, {5, 5}, {0, 5}}}};
    }
    return {0, {}};
}

// A line of title letters: cell size in 1/8 pixels per grid step, left edge and top in pixels,
// slant in 1/8 pixels of rightward lean per grid row climbed.
Shape titleLine(const std::string& text, int cell, int left, int top, int gap, int slant)
{
    Shape shape;
    i64 x = i64(left) * unitsPerPixel;
    for (char ch : text) {
        const Glyph g = titleGlyph(ch);
        for (const Contour& c : g.contours) {
            Contour out;
            for (const Point& p : c)
                out.push_back({x + p.x * cell + (20 - p.y) * slant, i64(top) * unitsPerPixel + p.y * cell});
            shape.push_back(out);
        }
        x += (g.width + gap) * cell;
    }
    return shape;
}

int titleWidth(const std::string& text, int gap)
{
    int w = -gap;
    for (char ch : text)
        w += titleGlyph(ch).width + gap;
    return w;
}

// The small face for the group name: 10 rows, strokes two pixels wide.
std::vector<std::string> smallGlyph(char c)
{
    switch (c) {
    case 'S':
        return {".######", "#######", "##.....", "##.....", "#######", "#######", ".....##", ".....##", "#######", "######."};
    case 'L':
        return {".#.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######", "######."};
    case 'E':
        return {".######", "#######", "##.....", "##.....", "######.", "######.", "##.....", "##.....", "#######", "######."};
    case 'T':
        return {".######", "#######", "..##...", "..##...", "..##...", "..##...", "..##...", "..##...", "..##...", "..##..."};
    case 'W':
        return {".#......##", "##......##", "##......##", "##..##..##", "##..##..##", "##..##..##", "##..##..##", "##..##..##",
                "##########", "#########."};
    case 'I':
        return {"##", "##", "##", "##", "##", "##", "##", "##", "##", "##"};
    }
    return {};
}

Shape smallText(const std::string& text, int left, int top, int gap)
{
    Shape shape;
    int x = left;
    for (char ch : text) {
        const std::vector<std::string> rows = smallGlyph(ch);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t i = 0; i < rows[y].size(); ++i)
                if (rows[y][i] == '#')
                    shape.push_back(rect(i64(x + int(i)) * unitsPerPixel, i64(top + int(y)) * unitsPerPixel,
                                         i64(x + int(i) + 1) * unitsPerPixel, i64(top + int(y) + 1) * unitsPerPixel));
        x += int(rows[0].size()) + gap;
    }
    return shape;
}

int smallWidth(const std::string& text, int gap)
{
    int w = -gap;
    for (char ch : text)
        w += int(smallGlyph(ch)[0].size()) + gap;
    return w;
}

// ---------------------------------------------------------------- emblem
// A six-armed snowflake around (cx, cy), arm length r, all in 1/8 pixels, on a canvas of
// w x h pixels. Each arm is a slim pointed shaft with two pairs of side branches around a
// hexagonal hub with a hexagonal hole. A small one (the icon) keeps one pair of branches,
// thicker shafts and no hole.
Mask snowflake(int canvasW, int canvasH, int s, i64 cx, i64 cy, i64 r, bool small = false)
{
    std::vector<Contour> arm;
    const i64 w = small ? r / 9 : r / 11; // half width of the shaft
    arm.push_back({{-w, 0}, {-w, -r * 78 / 100}, {0, -r}, {w, -r * 78 / 100}, {w, 0}});
    struct Branch {
        int at, length; // percent of r
    };
    const std::vector<Branch> branches = small ? std::vector<Branch>{{56, 30}} : std::vector<Branch>{{40, 34}, {64, 24}};
    for (Branch b : branches) {
        const i64 by = -r * b.at / 100, len = r * b.length / 100, hw = w * 8 / 10;
        for (int side : {-1, 1}) {
            // Out along 60 degrees from the shaft: direction (sin 60, -cos 60) mirrored by side.
            const i64 dx = side * len * 887 / 1024, dy = -len / 2;
            const i64 nx = side * hw / 2, ny = hw * 887 / 1024; // perpendicular, pointing inward
            arm.push_back({{-side * hw / 2 - nx, by - ny}, {dx, by + dy}, {side * hw / 2 + nx, by + ny}, {0, by + hw}});
        }
    }
    auto hexagon = [&](i64 radius) {
        Contour c;
        for (int k = 0; k < 6; ++k) {
            const Point q = rotate60({0, -radius}, k);
            c.push_back({cx + q.x, cy + q.y});
        }
        return c;
    };
    // Every part is filled on its own, so that overlaps add up instead of cancelling.
    Mask flake = filled(canvasW, canvasH, s, {hexagon(r * 24 / 100)});
    for (int k = 0; k < 6; ++k)
        for (const Contour& c : arm) {
            Contour out;
            for (const Point& p : c) {
                const Point q = rotate60(p, k);
                out.push_back({cx + q.x, cy + q.y});
            }
            flake.add(filled(canvasW, canvasH, s, {out}));
        }
    if (!small)
        flake.remove(filled(canvasW, canvasH, s, {hexagon(r * 10 / 100)}));
    return flake;
}


// ---------------------------------------------------------------- shading
// Bevelled ice: a base colour from the caller, lit from the top left near the edges.
// d is the distance field inside the mask; width is the bevel width in samples.
Rgb bevel(const Mask& m, const std::vector<int>& d, int x, int y, int width, Rgb base, Rgb light, Rgb dark)
{
    const size_t i = size_t(y) * m.w + x;
    const int depth = d[i];
    const int limit = width * 5;
    if (depth >= limit)
        return base;
    auto dAt = [&](int xx, int yy) {
        xx = std::clamp(xx, 0, m.w - 1), yy = std::clamp(yy, 0, m.h - 1);
        return d[size_t(yy) * m.w + xx];
    };
    // Slope of the distance field points away from the nearest edge.
    const int gx = dAt(x + 1, y) - dAt(x - 1, y), gy = dAt(x, y + 1) - dAt(x, y - 1);
    const int lit = gx + gy; // about -14..14: positive faces the light
    const int strength = (limit - depth) * 256 / limit;
    if (lit > 0)
        return mix(base, light, std::min(lit, 10) * strength / 10);
    return mix(base, dark, std::min(-lit, 10) * strength / 10);
}

// ---------------------------------------------------------------- the logo
constexpr int logoW = 150, logoH = 240, logoS = 4;

const Rgb outlineInk{8, 12, 38};

Picture drawLogo()
{
    Picture pic(logoW, logoH);
    const int s = logoS;
    auto px = [](int p) { return i64(p) * unitsPerPixel; };

    // The ice pillar: the left half, its right side broken off raggedly. It covers all of
    // the strip that the landscape never repaints (left of column 74).
    Contour pillar{{0, 0}};
    {
        int y = 0, i = 0;
        while (y < logoH) {
            const int x = 80 + int(hash(7, i) % 9);
            pillar.push_back({px(x), px(y)});
            y += 9 + int(hash(8, i) % 14);
            const int notch = 76 + int(hash(9, i) % 5);
            pillar.push_back({px(notch), px(std::min(y, logoH))});
            y += 3 + int(hash(10, i) % 6);
            ++i;
        }
        pillar.push_back({px(84), px(logoH)});
        pillar.push_back({0, px(logoH)});
    }
    const Mask pillarMask = filled(logoW, logoH, s, {pillar});
    const std::vector<int> pillarDepth = distanceInside(pillarMask);

    // Facets: the nearest of a few scattered seeds decides a cell's tone; where two seeds
    // are nearly as near, a pale crack.
    struct Seed {
        int x, y, tone;
    };
    std::vector<Seed> seeds;
    for (int i = 0; i < 46; ++i)
        seeds.push_back({int(hash(21, i) % 90) * s, int(hash(22, i) % logoH) * s, int(hash(23, i) % 41) - 20});

    const std::vector<Stop> pillarRamp{{0, {44, 70, 140}}, {128, {26, 40, 96}}, {256, {14, 20, 58}}};
    pic.paint(dilated(pillarMask, 8), [&](int, int) { return outlineInk; });
    pic.paint(pillarMask, [&](int x, int y) {
        i64 best = INT64_MAX, second = INT64_MAX;
        int tone = 0;
        for (const Seed& sd : seeds) {
            const i64 dx = x - sd.x, dy = (y - sd.y) * 2 / 3, d = dx * dx + dy * dy;
            if (d < best)
                second = best, best = d, tone = sd.tone;
            else if (d < second)
                second = d;
        }
        Rgb c = ramp(pillarRamp, y * 256 / (logoH * s));
        c = {c.r + tone / 2, c.g + tone * 3 / 4, c.b + tone};
        // Crack where the two nearest seeds are almost equally near; the difference of the
        // squared distances grows with the distance from the cell border.
        const i64 gap = second - best, crack = 240 * s;
        if (gap < crack)
            c = mix(c, {120, 170, 230}, int(100 - gap * 100 / crack));
        // Rim light along the broken edge.
        return bevel(pillarMask, pillarDepth, x, y, 2 * s, c, {150, 210, 255}, {6, 10, 30});
    });

    // Emblem.
    const i64 flakeX = px(40), flakeY = px(158), flakeR = px(34);
    const Mask flake = snowflake(logoW, logoH, s, flakeX, flakeY, flakeR);
    const std::vector<int> flakeDepth = distanceInside(flake);
    pic.paint(dilated(flake, 10), [&](int, int) { return outlineInk; });
    pic.paint(flake, [&](int x, int y) {
        // Radial ice: white at the heart, cyan at the tips.
        const i64 dx = x * 2 * unitsPerPixel / s - flakeX * 2, dy = y * 2 * unitsPerPixel / s - flakeY * 2;
        const i64 d2 = dx * dx + dy * dy, r2 = flakeR * flakeR * 4;
        const Rgb c = ramp({{0, {250, 254, 255}}, {140, {170, 225, 250}}, {256, {90, 170, 235}}}, int(d2 * 256 / r2));
        return bevel(flake, flakeDepth, x, y, s * 3 / 2, c, {255, 255, 255}, {30, 70, 140});
    });

    // Group name under the emblem.
    const std::string group = "SLEETWISE";
    const int groupLeft = (80 - smallWidth(group, 1)) / 2, groupTop = 210;
    Mask groupMask = filled(logoW, logoH, s, smallText(group, groupLeft, groupTop, 1));
    // Between two tapering rules, like splinters of ice.
    for (int y : {groupTop - 6, groupTop + 15}) {
        const i64 mid = px(y) + unitsPerPixel / 2;
        groupMask.add(filled(logoW, logoH, s, {{{px(6), mid}, {px(40), mid - 12}, {px(74), mid}, {px(40), mid + 12}}}));
    }
    pic.paint(dilated(groupMask, 8), [&](int, int) { return outlineInk; });
    pic.paint(groupMask, [&](int, int y) {
        return ramp({{0, {255, 255, 255}}, {256, {150, 200, 240}}}, std::clamp(y / s - groupTop, 0, 10) * 256 / 10);
    });

    // Title: two stacked lines, centred, leaning slightly forward.
    struct Line {
        std::string text;
        int top;
    };
    const int cell = 2 * unitsPerPixel, gap = 1, slant = 2, capHeight = 20 * cell / unitsPerPixel;
    const Line lines[] = {{"HOAR", 12}, {"LIGHT", 62}};
    Mask title(logoW, logoH, s);
    for (const Line& line : lines) {
        const int widthPx = titleWidth(line.text, gap) * cell / unitsPerPixel;
        const int left = (logoW - widthPx - 20 * slant / unitsPerPixel) / 2;
        title.add(filled(logoW, logoH, s, titleLine(line.text, cell, left, line.top, gap, slant)));
    }
    // Depth: the letters extruded down and right.
    Mask block(title);
    for (int k = 1; k <= 3 * s; ++k)
        block.add(title.shifted(k, k));

    // Snow lying on the first line: a lumpy layer on every top surface, thinning out
    // towards the ends of each stretch so it does not end in a cliff.
    Mask snow(logoW, logoH, s);
    {
        const int lineTop = lines[0].top * s, reach = lineTop + 9 * s;
        std::vector<int> surface(size_t(snow.w), -1);
        for (int x = 0; x < snow.w; ++x)
            for (int y = lineTop - s; y < reach && surface[size_t(x)] < 0; ++y)
                if (title.at(x, y))
                    surface[size_t(x)] = y;
        std::vector<int> lump(size_t(snow.w), 0);
        for (int i = 0;; ++i) {
            const int centre = (i * 6 + int(hash(31, i) % 3)) * s, radius = 3 * s + int(hash(32, i) % (5 * s / 2));
            if (centre - radius >= snow.w)
                break;
            for (int x = std::max(0, centre - radius); x < std::min(snow.w, centre + radius); ++x) {
                const int dx = x - centre;
                int hgt = 0;
                while ((hgt + 1) * (hgt + 1) <= radius * radius - dx * dx)
                    ++hgt;
                lump[size_t(x)] = std::max(lump[size_t(x)], hgt);
            }
        }
        for (int x = 0; x < snow.w; ++x) {
            if (surface[size_t(x)] < 0)
                continue;
            int left = 0, right = 0;
            while (x - left - 1 >= 0 && surface[size_t(x - left - 1)] >= 0)
                ++left;
            while (x + right + 1 < snow.w && surface[size_t(x + right + 1)] >= 0)
                ++right;
            const int thick = std::min(std::max(lump[size_t(x)], 3 * s / 2), s / 2 + std::min(left, right));
            for (int y = surface[size_t(x)] - thick; y < surface[size_t(x)] + s; ++y)
                snow(x, y) = 1;
        }
    }

    // Icicles under the second line, wherever its underside runs flat for a while.
    Mask icicles(logoW, logoH, s);
    {
        const int lineTop = lines[1].top * s, lineEnd = (lines[1].top + capHeight + 4) * s;
        auto underside = [&](int x) {
            for (int y = lineEnd; y >= lineTop; --y)
                if (block.at(x, y))
                    return y + 1;
            return -1;
        };
        for (int i = 0;; ++i) {
            const int x = (6 + i * 7 + int(hash(41, i) % 4)) * s;
            if (x >= logoW * s - 4 * s)
                break;
            const int half = (3 * s) / 2 + int(hash(42, i) % 2) * s / 2;
            const int below = underside(x), l = underside(x - half), r = underside(x + half);
            if (below < 0 || l != below || r != below || hash(43, i) % 5 == 0)
                continue;
            const int length = (5 + int(hash(44, i) % 7)) * s;
            const i64 unit = unitsPerPixel / s; // 1/8 pixels per sample
            const i64 top = i64(below - s) * unit;
            icicles.add(filled(logoW, logoH, s,
                               {{{(x - half) * unit, top}, {(x + half) * unit, top}, {x * unit + unit / 2, top + i64(s + length) * unit}}}));
        }
    }

    Mask solid(block);
    solid.add(snow);
    solid.add(icicles);
    pic.paint(dilated(solid, 12), [&](int, int) { return outlineInk; });
    Mask sides(block);
    sides.remove(title);
    pic.paint(sides, [&](int, int y) { return ramp({{0, {40, 90, 170}}, {256, {18, 40, 100}}}, y * 256 / (120 * s)); });

    const std::vector<int> titleDepth = distanceInside(title);
    pic.paint(title, [&](int x, int y) {
        int v = 0;
        for (const Line& line : lines)
            if (y >= line.top * s && y < (line.top + capHeight) * s)
                v = (y - line.top * s) * 256 / (capHeight * s);
        // Chrome ice: sky reflection above a sharp horizon, deep water below it.
        const Rgb c = ramp({{0, {110, 170, 230}},
                            {100, {250, 253, 255}},
                            {126, {215, 240, 255}},
                            {130, {30, 70, 150}},
                            {190, {70, 140, 210}},
                            {256, {190, 240, 255}}},
                           v);
        return bevel(title, titleDepth, x, y, 2 * s, c, {255, 255, 255}, {10, 30, 90});
    });

    const std::vector<int> icicleDepth = distanceInside(icicles);
    pic.paint(icicles, [&](int x, int y) {
        const Rgb c = ramp({{0, {230, 248, 255}}, {256, {110, 190, 240}}}, (y - (lines[1].top + capHeight) * s) * 256 / (10 * s));
        return bevel(icicles, icicleDepth, x, y, s, c, {255, 255, 255}, {40, 90, 170});
    });

    // The snow's shadow on the letters, so that white on pale ice still reads.
    Mask snowShadow(snow.shifted(s / 2, 3 * s / 2));
    snowShadow.remove(snow);
    for (size_t i = 0; i < snowShadow.on.size(); ++i)
        snowShadow.on[i] &= title.on[i];
    pic.paint(snowShadow, [&](int, int) { return Rgb{60, 110, 190}; });

    const std::vector<int> snowDepth = distanceInside(snow);
    pic.paint(snow, [&](int x, int y) {
        return bevel(snow, snowDepth, x, y, 3 * s / 2, {244, 248, 255}, {255, 255, 255}, {120, 150, 200});
    });

    // Glints: four-pointed stars caught on the ice.
    const int glints[][3] = {{20, 15, 4}, {108, 74, 5}, {56, 142, 4}};
    for (const auto& g : glints)
        for (int d = -g[2]; d <= g[2]; ++d)
            for (int axis = 0; axis < 2; ++axis) {
                const int x = g[0] + (axis ? d : 0), y = g[1] + (axis ? 0 : d);
                const size_t i = size_t(y) * logoW + x;
                const int t = 256 - std::abs(d) * 256 / (g[2] + 1);
                pic.colour[i] = pic.opaque[i] ? mix(pic.colour[i], {255, 255, 255}, t) : mix({160, 210, 255}, {255, 255, 255}, t);
                pic.opaque[i] = 1;
            }
    return pic;
}

// ---------------------------------------------------------------- the icon
constexpr int iconSize = 32, iconS = 8;

// The emblem on a rounded tile; the cut corners become the icon's transparent mask.
Picture drawIcon()
{
    Picture pic(iconSize, iconSize);
    const int s = iconS;
    auto px = [](int p) { return i64(p) * unitsPerPixel; };
    // Rounded tile (corners cut at 45 degrees, twice).
    const Contour tile{{px(3), 0}, {px(29), 0}, {px(32), px(3)}, {px(32), px(29)}, {px(29), px(32)}, {px(3), px(32)}, {0, px(29)}, {0, px(3)}};
    const Mask tileMask = filled(iconSize, iconSize, s, {tile});
    const std::vector<int> tileDepth = distanceInside(tileMask, true, true);
    pic.paint(tileMask, [&](int x, int y) {
        const Rgb c = ramp({{0, {50, 80, 160}}, {256, {12, 18, 54}}}, (x + y) * 128 / (iconSize * s));
        // Ink rim, then a pale rim just inside it.
        const int d = tileDepth[size_t(y) * tileMask.w + x];
        if (d < 5 * s)
            return outlineInk;
        return bevel(tileMask, tileDepth, x, y, s, c, {150, 210, 255}, {6, 10, 30});
    });
    const i64 c = px(16);
    const Mask flake = snowflake(iconSize, iconSize, s, c, c, px(14), true);
    const std::vector<int> flakeDepth = distanceInside(flake);
    pic.paint(dilated(flake, 5), [&](int, int) { return outlineInk; });
    pic.paint(flake, [&](int x, int y) {
        const i64 dx = x * 2 * unitsPerPixel / s - c * 2, dy = y * 2 * unitsPerPixel / s - c * 2;
        const i64 d2 = dx * dx + dy * dy, r2 = px(14) * px(14) * 4;
        const Rgb col = ramp({{0, {255, 255, 255}}, {140, {190, 235, 255}}, {256, {110, 190, 245}}}, int(d2 * 256 / r2));
        return bevel(flake, flakeDepth, x, y, s / 2, col, {255, 255, 255}, {40, 90, 160});
    });
    return pic;
}

// ---------------------------------------------------------------- palette
// Median cut over the opaque pixels' colours; the key colour is entry 0 and nothing else
// may come near it, since SDL maps the key to the nearest entry.
std::vector<Rgb> medianCut(const std::vector<Rgb>& colours, size_t count)
{
    std::vector<std::vector<Rgb>> boxes{colours};
    auto range = [](const std::vector<Rgb>& box, int channel) {
        int lo = 255, hi = 0;
        for (const Rgb& c : box) {
            const int v = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return hi - lo;
    };
    while (boxes.size() < count) {
        // Split the box whose widest channel, weighted by its population, is largest.
        size_t pick = 0;
        i64 bestScore = 0;
        int bestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (int ch = 0; ch < 3; ++ch) {
                const i64 score = i64(range(boxes[i], ch)) * i64(boxes[i].size());
                if (score > bestScore)
                    bestScore = score, pick = i, bestChannel = ch;
            }
        if (bestScore == 0)
            break;
        std::vector<Rgb>& box = boxes[pick];
        std::stable_sort(box.begin(), box.end(), [&](const Rgb& a, const Rgb& b) {
            const int va = bestChannel == 0 ? a.r : bestChannel == 1 ? a.g : a.b;
            const int vb = bestChannel == 0 ? b.r : bestChannel == 1 ? b.g : b.b;
            return va < vb;
        });
        std::vector<Rgb> upper(box.begin() + box.size() / 2, box.end());
        box.resize(box.size() / 2);
        boxes.push_back(upper);
    }
    std::vector<Rgb> palette;
    for (const auto& box : boxes) {
        i64 r = 0, g = 0, b = 0;
        for (const Rgb& c : box)
            r += c.r, g += c.g, b += c.b;
        const i64 n = i64(box.size());
        const Rgb mean{int(roundDiv(r, n)), int(roundDiv(g, n)), int(roundDiv(b, n))};
        if (std::none_of(palette.begin(), palette.end(), [&](const Rgb& p) { return p.r == mean.r && p.g == mean.g && p.b == mean.b; }))
            palette.push_back(mean);
    }
    return palette;
}

int distance2(Rgb a, Rgb b)
{
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

const Rgb magenta{255, 0, 255};

// ---------------------------------------------------------------- files

std::vector<uint8_t> logoBmp(const Picture& pic)
{
    std::vector<Rgb> used;
    for (size_t i = 0; i < pic.colour.size(); ++i)
        if (pic.opaque[i])
            used.push_back(pic.colour[i]);
    std::vector<Rgb> palette{magenta};
    for (const Rgb& c : medianCut(used, 255))
        palette.push_back(c);
    for (size_t i = 1; i < palette.size(); ++i)
        if (distance2(palette[i], magenta) < 160 * 160) {
            std::fprintf(stderr, "make_logo: colour %d,%d,%d is too near the key\n", palette[i].r, palette[i].g, palette[i].b);
            std::exit(1);
        }

    // Every colour counts as important: the palette holds only colours in use.
    BmpImage image;
    image.width = pic.w;
    image.height = pic.h;
    image.bitsPerPixel = 8;
    image.allColoursImportant = true;
    for (const Rgb& c : palette)
        image.palette.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
    for (size_t i = 0; i < pic.colour.size(); ++i) {
        uint32_t index = 0;
        if (pic.opaque[i]) {
            int best = INT32_MAX;
            for (size_t p = 1; p < palette.size(); ++p) {
                const int d = distance2(pic.colour[i], palette[p]);
                if (d < best)
                    best = d, index = uint32_t(p);
            }
        }
        image.pixels.push_back(index);
    }
    return encodeBmp(image);
}

std::vector<uint8_t> iconFile(const Picture& pic)
{
    std::vector<uint32_t> pixels;
    for (const Rgb& c : pic.colour)
        pixels.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
    return encodeIcon(pic.w, pic.h, pixels, pic.opaque);
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return writeBytes(path.string(), bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_logo <root>  (writes <root>/data/gfx.dat and <root>/ports/windows/demo.ico)\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const bool ok = writeFile(root / "data" / "gfx.dat", logoBmp(drawLogo())) &&
                    writeFile(root / "ports" / "windows" / "demo.ico", iconFile(drawIcon()));
    if (!ok) {
        std::fprintf(stderr, "make_logo: cannot write under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
