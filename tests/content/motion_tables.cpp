// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The motion tables: what the tool computes and the intro copies. The frame counter's
// derived indices: common/motion.cpp.
#include <gtest/gtest.h>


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

TEST(MotionTables, WaveIsTheTruncatedSineTable)
{
    struct Run { int from, to, value; };
    const Run runs[] = {{0, 1, 0},   {2, 3, 1},   {4, 5, 2},   {6, 7, 3},   {8, 17, 4},  {18, 19, 3},
                        {20, 21, 2}, {22, 23, 1}, {24, 26, 0}, {27, 28, -1}, {29, 30, -2}, {31, 32, -3},
                        {33, 42, -4}, {43, 44, -3}, {45, 46, -2}, {47, 48, -1}, {49, 49, 0}};
    int covered = 0;
    for (const Run& run : runs)
        for (int i = run.from; i <= run.to; ++i, ++covered)
            EXPECT_EQ(filledMotionTables().wave[i], run.value) << "wave[" << i << "]";
    EXPECT_EQ(covered, 50);
}

TEST(MotionTables, PathEntries)
{
    struct Entry { int i, col, row; };
    const Entry entries[] = {{0, 500, 500},   {1, 503, 499},   {53, 663, 472},  {175, 945, 250},
                             {241, 999, 110}, {250, 999, 94},  {341, 920, 0},   {741, 0, 483},
                             {7499, 515, 183}, {14999, 472, 33}};
    for (const Entry& e : entries) {
        EXPECT_EQ(filledMotionTables().pathCol[e.i], e.col) << "pathCol[" << e.i << "]";
        EXPECT_EQ(filledMotionTables().pathRow[e.i], e.row) << "pathRow[" << e.i << "]";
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
