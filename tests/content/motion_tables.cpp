// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The motion tables: what the tool computes and the intro copies. The frame counter's
// derived indices: common/motion.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "motion.h"
#include "support/asset_tools.h"
#include "support/motion_tables.h"

namespace {

// The tables are computed by the tool, with the sines and cosines of the rules, and the
// intro copies them: the tests below check the copy, this one that the tool still agrees.
TEST(MotionTables, AreWhatTheToolMakes)
{
    EXPECT_TRUE(toolRemakesCommittedFiles("make_motion_tables", {"OUT/src/motion_tables.inc"}, {"src/motion_tables.inc"}));
}

// The wave is 5 sin(i 3.14 / 25) truncated toward zero: a 50-entry turn that climbs and
// falls a step at a time, even across the wrap, and is mirrored about its crest. Half a turn
// later it is the same wave upside down, which only truncation toward zero gives: wave[26]
// comes from about -0.62 and is 0, like wave[1], where rounding down would give -1.
TEST(MotionTables, WaveIsOneSymmetricTurnOfSteps)
{
    const int* wave = filledMotionTables().wave;
    EXPECT_EQ(wave[0], 0);
    EXPECT_EQ(*std::max_element(wave, wave + waveLength), 4);
    for (int i = 0; i < waveLength; ++i)
        EXPECT_LE(std::abs(wave[(i + 1) % waveLength] - wave[i]), 1) << "wave[" << i << "] to the next";
    for (int i = 0; i <= waveLength / 2; ++i)
        EXPECT_EQ(wave[waveLength / 2 - i], wave[i]) << "wave[" << i << "] mirrored about the crest";
    for (int i = 0; i < waveLength / 2; ++i)
        EXPECT_EQ(wave[i + waveLength / 2], -wave[i]) << "wave[" << i << "] half a turn later";
    EXPECT_EQ(wave[26], 0);
}

// The path is 500 + 500 sin(i 3.14 / 500) in columns and 250 + 250 cos(i 3.14 / 350) in
// rows, truncated: it starts at column 500, row 500, and moves at most 3.14 columns and
// 2.24 rows a frame, which truncation makes 4 and 3, so the landscape never jumps within a
// pass.
TEST(MotionTables, PathStartsAtColumn500Row500AndMovesInSmallSteps)
{
    const MotionTables& tables = filledMotionTables();
    EXPECT_EQ(tables.pathCol[0], 500);
    EXPECT_EQ(tables.pathRow[0], 500);
    for (int i = 0; i + 1 < pathLength; ++i) {
        ASSERT_LE(std::abs(tables.pathCol[i + 1] - tables.pathCol[i]), 4) << "pathCol[" << i << "] to the next";
        ASSERT_LE(std::abs(tables.pathRow[i + 1] - tables.pathRow[i]), 3) << "pathRow[" << i << "] to the next";
    }
}

// 3.14 of angle later, 500 entries for the column and 350 for the row, the path stands
// mirrored about its middle: within the truncation of each side, and the 0.0016 by which
// 3.14 falls short of pi, at most 0.8 of a column and 0.4 of a row.
TEST(MotionTables, PathIsMirroredHalfATurnLater)
{
    const MotionTables& tables = filledMotionTables();
    for (int i = 0; i + 500 < pathLength; ++i) {
        const int sum = tables.pathCol[i] + tables.pathCol[i + 500];
        ASSERT_TRUE(sum >= 998 && sum <= 1000) << "pathCol[" << i << "] + pathCol[" << i + 500 << "] = " << sum;
    }
    for (int i = 0; i + 350 < pathLength; ++i) {
        const int sum = tables.pathRow[i] + tables.pathRow[i + 350];
        ASSERT_TRUE(sum >= 498 && sum <= 500) << "pathRow[" << i << "] + pathRow[" << i + 350 << "] = " << sum;
    }
}

TEST(MotionTables, StayWithinTheirRanges)
{
    int firstColMax = -1;
    for (int i = 0; i < pathLength; ++i) {
        ASSERT_GE(filledMotionTables().pathCol[i], 0);
        ASSERT_LE(filledMotionTables().pathCol[i], 999) << i;
        ASSERT_GE(filledMotionTables().pathRow[i], 0);
        ASSERT_LE(filledMotionTables().pathRow[i], i == 0 ? 500 : 499) << i;
        if (firstColMax < 0 && filledMotionTables().pathCol[i] == 999)
            firstColMax = i;
    }
    EXPECT_EQ(firstColMax, 241);
    for (int i = 0; i < waveLength; ++i) {
        EXPECT_GE(filledMotionTables().wave[i], -4);
        EXPECT_LE(filledMotionTables().wave[i], 4);
    }
}

}  // namespace
