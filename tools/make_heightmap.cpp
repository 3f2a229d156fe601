// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Makes the landscape's heightmap: a snowy mountain range on a 300 x 300 torus, written as
// an 8-bit greyscale-palette BMP (uncompressed, bottom-up).
//
// Usage: make_heightmap [FILE]   (default data/hm.dat)
//
// The landscape reads map rows and columns modulo 300 while the path carries the window
// across them, so every noise lattice here has a period that divides 300 and the map tiles
// without a seam. Integer arithmetic only: the file must come out byte for byte the same
// on any compiler and machine, which floating point (contraction, libm) would not promise.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "formats/bmp.h"

namespace {

using i64 = int64_t;

constexpr int mapSize = 300;
constexpr i64 one = 1 << 16;  // fixed point: 16 fractional bits

// ---------------------------------------------------------------- periodic gradient noise

uint32_t hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// 16 unit gradients, cos and sin of multiples of 22.5 degrees.
constexpr std::array<std::array<int, 2>, 16> gradients = {{
    {65536, 0}, {60547, 25080}, {46341, 46341}, {25080, 60547},
    {0, 65536}, {-25080, 60547}, {-46341, 46341}, {-60547, 25080},
    {-65536, 0}, {-60547, -25080}, {-46341, -46341}, {-25080, -60547},
    {0, -65536}, {25080, -60547}, {46341, -46341}, {60547, -25080},
}};

// 6t^5 - 15t^4 + 10t^3: the lattice's seams stay smooth in slope and curvature.
i64 fade(i64 t)
{
    i64 r = 6 * t - 15 * one;
    r = r * t / one + 10 * one;
    r = r * t / one;
    r = r * t / one;
    return r * t / one;
}

i64 lerp(i64 a, i64 b, i64 t) { return a + (b - a) * t / one; }

i64 wrap(i64 position) { return ((position % (mapSize * one)) + mapSize * one) % (mapSize * one); }

// One lattice of cells `cellRows` x `cellCols` map cells, both dividing 300; the position
// is in fixed-point map cells. Result in fixed point, about -0.7 .. 0.7.
i64 noise(i64 row, i64 col, int cellRows, int cellCols, uint32_t seed)
{
    row = wrap(row);
    col = wrap(col);
    const int periodRows = mapSize / cellRows, periodCols = mapSize / cellCols;
    const int iy = int(row / (cellRows * one)), ix = int(col / (cellCols * one));
    const i64 fy = (row - iy * cellRows * one) / cellRows, fx = (col - ix * cellCols * one) / cellCols;
    i64 corner[2][2];
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const uint32_t cy = uint32_t((iy + dy) % periodRows), cx = uint32_t((ix + dx) % periodCols);
            const auto& g = gradients[hash(seed * 0x9E3779B9u ^ hash(cy * 4099u + cx)) & 15];
            corner[dy][dx] = (g[0] * (fx - dx * one) + g[1] * (fy - dy * one)) / one;
        }
    const i64 sx = fade(fx), sy = fade(fy);
    return lerp(lerp(corner[0][0], corner[0][1], sx), lerp(corner[1][0], corner[1][1], sx), sy);
}

struct Octave {
    int cellRows, cellCols;
    i64 weight;  // fixed point
};

// ---------------------------------------------------------------- the terrain
// Map rows grow toward the viewer (far row first on screen), map columns run across it.

struct Warped {
    i64 row, col;
};

// Two slow fields push each sample point a dozen cells or so, so ridges and valleys
// meander instead of following the lattice.
Warped warp(int r, int c)
{
    const i64 row = i64(r) * one, col = i64(c) * one;
    const i64 warpRow = 14 * noise(row, col, 60, 100, 101) + 6 * noise(row, col, 30, 50, 102);
    const i64 warpCol = 22 * noise(row, col, 60, 100, 103) + 8 * noise(row, col, 30, 50, 104);
    return {row + warpRow, col + warpCol};
}

// Ridged multifractal: 1 - |n| squared makes crests; each octave is weighted by the
// signal of the one before, so finer crests sit on the ridges and valleys stay smooth.
i64 ridged(const Warped& p, const Octave* octaves, size_t count, uint32_t seed, i64 weightBefore)
{
    i64 sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const Octave& o = octaves[i];
        i64 n = noise(p.row, p.col, o.cellRows, o.cellCols, seed + uint32_t(i));
        n = one - std::min<i64>(one, 2 * std::abs(n));
        n = n * n / one;
        const i64 signal = n * weightBefore / one;
        sum += signal * o.weight / one;
        weightBefore = std::min<i64>(one, signal * 2);
    }
    return sum;
}

// The range's shape: broad uplands and lowlands with the big ridges on top.
i64 coarseField(const Warped& p)
{
    static const Octave octaves[] = {{50, 100, one}, {25, 50, one / 2}};
    const i64 base = noise(p.row, p.col, 100, 150, 201) + noise(p.row, p.col, 50, 75, 202) / 2;
    return base / 2 + ridged(p, octaves, std::size(octaves), 301, one) * 3 / 2;
}

// Crests and gullies a few tiles wide, 0 .. about 1; still broad enough on screen not to
// flicker while the window slides several columns a frame.
i64 detailField(const Warped& p)
{
    static const Octave octaves[] = {{20, 30, one}, {12, 25, one / 3}};
    return ridged(p, octaves, std::size(octaves), 401, one);
}

// The coarse heights by rank: the field's shape stays, its distribution becomes this one.
struct Quantile {
    int permille;  // share of the map below
    int height;
};
constexpr Quantile distribution[] = {{0, 10}, {450, 36}, {820, 100}, {960, 145}, {1000, 162}};

i64 heightAtRank(i64 rank, i64 count)
{
    const i64 p = rank * 1000 * one / (count - 1);  // permille, fixed point
    for (size_t i = 1; i < std::size(distribution); ++i) {
        const Quantile &a = distribution[i - 1], &b = distribution[i];
        if (p <= b.permille * one) {
            const i64 t = (p - a.permille * one) / (b.permille - a.permille);  // 0 .. 1
            return a.height * one + (b.height - a.height) * t;
        }
    }
    return distribution[std::size(distribution) - 1].height * one;
}

// Each row's tiles are only 8 pixels tall: where the ground falls steeply toward the
// viewer, consecutive rows draw apart on screen and leave gaps that show older frames.
// So the ground may fall only so fast per map row; what would fall faster becomes a ramp.
// Slopes that rise toward the viewer hide behind the rows in front and may stay steep.
void limitFrontSlopes(std::vector<i64>& heights, i64 maxFrontDrop)
{
    for (int c = 0; c < mapSize; ++c) {
        // Around the torus twice: the second round carries ramps across the wrap.
        for (int round = 0; round < 2; ++round)
            for (int r = 0; r < mapSize; ++r) {
                const i64 before = heights[((r + mapSize - 1) % mapSize) * mapSize + c];
                i64& h = heights[r * mapSize + c];
                h = std::max(h, before - maxFrontDrop);
            }
    }
}

// Each column's ramps start from its own crest, so neighbouring columns' ramps differ
// and would show as fine vertical hatching. A binomial blur across the columns removes it
// and keeps the front-slope limit: a weighted mean of columns that all fall by at most k
// per row falls by at most k too.
void smoothAcross(std::vector<i64>& heights)
{
    std::vector<i64> row(mapSize);
    for (int r = 0; r < mapSize; ++r) {
        i64* line = &heights[r * mapSize];
        std::copy(line, line + mapSize, row.begin());
        for (int c = 0; c < mapSize; ++c) {
            const auto at = [&](int offset) { return row[(c + offset + mapSize) % mapSize]; };
            line[c] = (at(-2) + 4 * at(-1) + 6 * at(0) + 4 * at(1) + at(2)) / 16;
        }
    }
}

// Heights from 10 (valley floors, dark blue-grey) to 175 (summits, the brightest snow): a
// sample above 175 would turn yellow and then red, because the tile colour's blue and
// green sums spill into the next field up.
std::vector<uint8_t> makeHeights()
{
    std::vector<Warped> points;
    std::vector<i64> coarse;
    for (int r = 0; r < mapSize; ++r)
        for (int c = 0; c < mapSize; ++c) {
            points.push_back(warp(r, c));
            coarse.push_back(coarseField(points.back()));
        }
    std::vector<i64> sorted = coarse;
    std::sort(sorted.begin(), sorted.end());
    std::vector<i64> ground(coarse.size());
    for (size_t i = 0; i < coarse.size(); ++i) {
        const i64 rank = std::lower_bound(sorted.begin(), sorted.end(), coarse[i]) - sorted.begin();
        ground[i] = heightAtRank(rank, i64(sorted.size()));
    }
    // The coarse ground's ramps are gentler than the final limit, so a crest of detail
    // on one dies out within a few rows instead of running down it as a streak.
    limitFrontSlopes(ground, 4 * one);

    // Detail grows with altitude: rocky crests up high, smooth snowfields below.
    std::vector<i64> detailed(ground.size());
    for (size_t i = 0; i < ground.size(); ++i) {
        const i64 amplitude = 3 * one + 14 * ground[i] / 162;
        detailed[i] = ground[i] + (detailField(points[i]) - one / 3) * amplitude / one;
    }
    limitFrontSlopes(detailed, 6 * one);
    smoothAcross(detailed);

    std::vector<uint8_t> heights(detailed.size());
    for (size_t i = 0; i < detailed.size(); ++i)
        heights[i] = uint8_t(std::clamp<i64>((detailed[i] + one / 2) / one, 10, 175));
    return heights;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string path = argc > 1 ? argv[1] : "data/hm.dat";
    // 8 bits per pixel with the 256-entry grey palette; 300-byte rows need no padding.
    const std::vector<uint8_t> heights = makeHeights();
    const BmpImage image = greyImage(mapSize, mapSize, [&](int r, int c) { return heights[size_t(r) * mapSize + c]; });
    if (!writeBytes(path, encodeBmp(image))) {
        std::fprintf(stderr, "make_heightmap: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
