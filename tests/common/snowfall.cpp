// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The snowfall: set-up and motion on rand() values the tests choose, drawn on an off-screen
// screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "snowfall.h"
#include "support/scripted_rand.h"
#include "support/offscreen.h"

namespace {

constexpr uint16_t white = 0xFFFF;

// The drift wave / 3 for each wave index, from the table's runs: +1 where wave is 3 or 4,
// -1 where it is -3 or -4.
int drift(int waveIndex)
{
    if (waveIndex >= 6 && waveIndex <= 19)
        return 1;
    if (waveIndex >= 31 && waveIndex <= 44)
        return -1;
    return 0;
}

class Snowfall : public ::testing::Test {
protected:
    Snowfall() : tables_(new MotionTables())
    {
        fillMotionTables(*tables_);
        // Everything parked above the screen, falling one row a frame, never respawned.
        for (Snowflake& f : flakes_)
            f = Snowflake{100, -500, 1};
    }

    // One frame at path index 7, whose pathCol the test chooses; waveBase 0 unless given.
    void frame(int pathCol, int waveBase = 0)
    {
        tables_->pathCol[7] = pathCol;
        drawSnowfall(flakes_, *tables_, FrameTime{7, waveBase, false});
    }

    std::unique_ptr<MotionTables> tables_;
    Snowflake flakes_[flakeCount];
    OffscreenScreen surface_;
};

// Set-up: three rand() values a flake, flake 0 first, in the order x, y, speed:
// x = value mod 270 + 50, y = -1000 - value mod 260, speed = value mod 4 + 1.
TEST_F(Snowfall, SetUpTakesThreeRandValuesPerFlakeInOrder)
{
    struct Case { int xValue, yValue, speedValue; Snowflake flake; };
    const Case cases[] = {
        {0, 0, 0, {50, -1000, 1}},
        {269, 259, 3, {319, -1259, 4}},
        {270, 260, 4, {50, -1000, 1}},
        {1000, 1001, 1002, {240, -1221, 3}},
        {2147483647, 2147483647, 2147483647, {87, -1127, 4}},  // RAND_MAX of glibc
    };
    std::vector<int> values;
    for (int i = 0; i < flakeCount; ++i) {
        const Case& c = cases[i % 5];
        values.insert(values.end(), {c.xValue, c.yValue, c.speedValue});
    }
    ScriptedRand scripted(values);
    setUpSnowfall(flakes_);
    EXPECT_EQ(scripted.calls(), 3 * flakeCount);
    for (int i = 0; i < flakeCount; ++i) {
        const Snowflake& expected = cases[i % 5].flake;
        EXPECT_EQ(flakes_[i].x, expected.x) << "flake " << i;
        EXPECT_EQ(flakes_[i].y, expected.y) << "flake " << i;
        EXPECT_EQ(flakes_[i].speed, expected.speed) << "flake " << i;
    }
}

// Column = 320 - ((x + 2 * pathCol) mod 270), the remainder of a negative sum negative.
TEST_F(Snowfall, DrawsOneWhitePixelAtTheShiftedColumn)
{
    struct Case { int x, y, pathCol, column; };  // column -1: nothing on the screen
    const Case cases[] = {
        {1, 10, 0, 319},
        {0, 10, 0, -1},     // column 320
        {269, 10, 0, 51},
        {270, 10, 0, -1},   // 270 mod 270 = 0: column 320
        {-3, 10, 0, -1},    // -3 mod 270 = -3: column 323
        {-3, 10, 2, 319},   // -3 + 4 = 1
        {100, 10, 663, 244},  // (100 + 1326) mod 270 = 76
        {0, 0, 135, -1},    // 270: column 320 again
        {1, 0, 134, 51},    // 269
        {50, 239, 0, 270},
        {50, 240, 0, -1},
        {50, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", y " << c.y << ", pathCol " << c.pathCol);
        surface_.fill(0);
        flakes_[0] = Snowflake{c.x, c.y, 1};
        frame(c.pathCol);
        if (c.column < 0) {
            EXPECT_EQ(surface_.countNot(0), 0);
        } else {
            EXPECT_EQ(surface_.at(c.column, c.y), white);
            EXPECT_EQ(surface_.countNot(0), 1);
        }
    }
}

// The test uses x and y as drawn: y 240 and x 320 still fall, y 241 and x 321 respawn, with
// two rand() values: x = value mod 270, y = -1, speed = value mod 4 + 1; no call otherwise.
TEST_F(Snowfall, RespawnsPastRow240OrColumnValue320)
{
    struct Case { int x, y; bool respawned; };
    const Case cases[] = {
        {100, 240, false}, {100, 241, true}, {320, 100, false}, {321, 100, true},
        {321, 241, true},  {-7, 239, false}, {-7, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", y " << c.y);
        flakes_[3] = Snowflake{c.x, c.y, 4};
        ScriptedRand scripted({539, 6});
        frame(0, 5);  // flake 3 reads wave index 8: drift +1
        if (c.respawned) {
            EXPECT_EQ(scripted.calls(), 2);
            EXPECT_EQ(flakes_[3].x, 269);
            EXPECT_EQ(flakes_[3].y, -1);
            EXPECT_EQ(flakes_[3].speed, 3);
        } else {
            EXPECT_EQ(scripted.calls(), 0);
            EXPECT_EQ(flakes_[3].x, c.x + 1);
            EXPECT_EQ(flakes_[3].y, c.y + 4);
            EXPECT_EQ(flakes_[3].speed, 4);
        }
    }
}

// Respawned at y -1 without moving, drawn there (off the screen) the next frame, then in view.
TEST_F(Snowfall, RespawnedFlakeComesIntoViewTwoFramesLater)
{
    flakes_[0] = Snowflake{100, 241, 2};
    srand(99);
    frame(0, 0);
    ASSERT_EQ(flakes_[0].y, -1);
    const int x = flakes_[0].x, speed = flakes_[0].speed;

    surface_.fill(0);
    frame(0, 0);  // flake 0 reads wave index 0: no drift
    EXPECT_EQ(surface_.countNot(0), 0);
    EXPECT_EQ(flakes_[0].y, -1 + speed);
    EXPECT_EQ(flakes_[0].x, x);

    frame(0, 0);
    const int column = 320 - x % 270;
    if (column < 320)  // x 0 sits at column 320, off the screen
        EXPECT_EQ(surface_.at(column, speed - 1), white);
    EXPECT_EQ(surface_.countNot(0), column < 320 ? 1 : 0);
}

// Flake i reads wave[(frameCounter + i) mod 50]; wave / 3 truncates toward zero.
TEST_F(Snowfall, DriftFollowsTheWaveOfEachFlake)
{
    for (int waveBase = 0; waveBase < 50; waveBase += 7) {
        for (Snowflake& f : flakes_)
            f = Snowflake{2, -500, 3};
        frame(0, waveBase);
        for (int i = 0; i < flakeCount; ++i) {
            ASSERT_EQ(flakes_[i].x, 2 + drift((waveBase + i) % 50)) << "flake " << i << ", wave base " << waveBase;
            ASSERT_EQ(flakes_[i].y, -497);
        }
    }
}

// A flake near x 0 drifts to negative values and then stays off the screen.
TEST_F(Snowfall, NegativeDriftTakesTheFlakeOffTheScreen)
{
    flakes_[0] = Snowflake{0, 100, 1};
    surface_.fill(0);
    frame(0, 31);  // -1
    EXPECT_EQ(flakes_[0].x, -1);
    EXPECT_EQ(surface_.countNot(0), 0);  // column 320
    frame(0, 31);
    EXPECT_EQ(flakes_[0].x, -2);
    EXPECT_EQ(surface_.countNot(0), 0);  // column 321
}

// In the first frame the counter is 53: shift 2 * 663 = 1326, flake 0 reads wave index 3
// and flake 149 index 2. The wave table is marked so that only those two indices drift.
TEST_F(Snowfall, FirstFrameShiftAndWaveIndices)
{
    for (int& w : tables_->wave)
        w = 0;
    tables_->wave[3] = 3;
    tables_->wave[2] = -3;
    flakes_[0] = Snowflake{10, 50, 2};
    flakes_[149] = Snowflake{20, 60, 1};
    drawSnowfall(flakes_, *tables_, frameTimeOf(53));
    EXPECT_EQ(surface_.at(64, 50), white);  // (10 + 1326) mod 270 = 256
    EXPECT_EQ(surface_.at(54, 60), white);  // (20 + 1326) mod 270 = 266
    EXPECT_EQ(surface_.countNot(0), 2);
    EXPECT_EQ(flakes_[0].x, 11);
    EXPECT_EQ(flakes_[149].x, 19);
    for (int i = 1; i < 149; ++i) {
        const int index = (53 + i) % 50;
        EXPECT_EQ(flakes_[i].x, 100 + (index == 3) - (index == 2)) << i;
    }
}

}  // namespace
