// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The committed heightmap: made by our own tool, loadable, and seamless on the torus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/asset_tools.h"
#include "assets.h"
#include "support/files.h"

namespace {

const std::string committed = std::string(DEMO_SOURCE_DIR) + "/data/hm.dat";

TEST(HeightMapFile, IsWhatTheToolMakes)
{
    EXPECT_TRUE(toolRemakesCommittedFiles("make_heightmap", {"OUT/data/hm.dat"}, {"data/hm.dat"}));
    EXPECT_EQ(readText(committed).size(), 14u + 40 + 1024 + 300 * 300);
}

class HeightMap : public ::testing::Test {
protected:
    HeightMap() : map_(SDL_LoadBMP(committed.c_str())) {}
    ~HeightMap() override { SDL_FreeSurface(map_); }
    int at(int row, int column) const { return heightMapByte(map_, row, column); }
    SDL_Surface* map_;
};

TEST_F(HeightMap, LoadsAsThe8Bit300x300SurfaceTheLandscapeReads)
{
    ASSERT_NE(map_, nullptr) << SDL_GetError();
    EXPECT_EQ(map_->format->BitsPerPixel, 8);
    EXPECT_EQ(map_->w, 300);
    EXPECT_EQ(map_->h, 300);
    EXPECT_EQ(map_->pitch, 300);
    EXPECT_EQ(heightMapProblem(map_), nullptr);
}

// The window wraps around both edges, so a step across an edge must look like the steps
// inside the map in the same direction (a map that does not tile makes them several times
// larger).
TEST_F(HeightMap, HasNoSeamAtTheWrap)
{
    ASSERT_NE(map_, nullptr);
    long insideColumns = 0, insideRows = 0, acrossColumns = 0, acrossRows = 0;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j + 1 < 300; ++j) {
            insideColumns += std::abs(at(i, j + 1) - at(i, j));
            insideRows += std::abs(at(j + 1, i) - at(j, i));
        }
        acrossColumns += std::abs(at(i, 0) - at(i, 299));
        acrossRows += std::abs(at(0, i) - at(299, i));
    }
    EXPECT_LT(acrossColumns / 300.0, 1.5 * insideColumns / (300.0 * 299));
    EXPECT_LT(acrossRows / 300.0, 1.5 * insideRows / (300.0 * 299));
}

// Samples above 175 turn yellow (blue spills into green) and then red: no snow colour.
TEST_F(HeightMap, StaysWithinTheSnowColours)
{
    ASSERT_NE(map_, nullptr);
    int low = 255, high = 0;
    for (int r = 0; r < 300; ++r)
        for (int c = 0; c < 300; ++c) {
            low = std::min(low, at(r, c));
            high = std::max(high, at(r, c));
        }
    EXPECT_LE(high, 175);
    EXPECT_GT(high, 150) << "no snow-bright summits";
    EXPECT_LT(low, 30) << "no dark valleys";
}

}  // namespace
