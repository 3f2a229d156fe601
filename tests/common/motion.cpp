// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The frame counter's derived indices: the path index, the wave's base and the glyph step,
// exact for any counter.
#include <gtest/gtest.h>

#include <climits>

#include "motion.h"
#include "support/motion_tables.h"

namespace {

// The reference: what the rules give for a counter of any size, computed in 128 bits.
FrameTime expectedTime(__int128 counter)
{
    return FrameTime{int(counter % 15000), int(counter % 50), (counter / 2) % 3 == 0};
}

TEST(FrameTime, FirstFramesSeeTheRulesIndices)
{
    // Frame n sees 51 + 2n; the glyph step runs in frames 2, 5, 8, ...
    for (int n = 1; n <= 12; ++n) {
        const FrameTime time = frameTimeOf(51 + 2 * n);
        EXPECT_EQ(time.pathIndex, 51 + 2 * n);
        EXPECT_EQ(time.waveBase, (51 + 2 * n) % 50);
        EXPECT_EQ(time.glyphStepDue, n % 3 == 2) << "frame " << n;
    }
    EXPECT_EQ(frameTimeOf(14999).pathIndex, 14999);
    EXPECT_EQ(frameTimeOf(15001).pathIndex, 1);
}

TEST(FrameTime, StaysExactPastThe32BitLimit)
{
    // Start an odd counter just below INT_MAX and step it on as the frame loop does.
    FrameCounter counter = INT_MAX - 20;
    for (int frame = 0; frame < 40; ++frame, counter += 2) {
        const FrameTime time = frameTimeOf(counter);
        const FrameTime expected = expectedTime(counter);
        ASSERT_EQ(time.pathIndex, expected.pathIndex) << counter;
        ASSERT_EQ(time.waveBase, expected.waveBase) << counter;
        ASSERT_EQ(time.glyphStepDue, expected.glyphStepDue) << counter;
    }
    EXPECT_GT(counter, FrameCounter(INT_MAX));
    // Far beyond: a run of a trillion frames.
    const FrameCounter late = 51 + 2 * FrameCounter(1000000000000LL);
    EXPECT_EQ(frameTimeOf(late).pathIndex, int(late % 15000));
    EXPECT_EQ(frameTimeOf(late).waveBase, int(late % 50));
}

TEST(FrameTime, WaveAtWrapsTheOffsetIntoTheTable)
{
    const FrameTime first = frameTimeOf(53);
    EXPECT_EQ(waveAt(filledMotionTables(), first, 0), filledMotionTables().wave[3]);
    EXPECT_EQ(waveAt(filledMotionTables(), first, 149), filledMotionTables().wave[2]);
    const FrameTime late = frameTimeOf(FrameCounter(INT_MAX) + 6);
    for (int offset = 0; offset < 200; ++offset)
        EXPECT_EQ(waveAt(filledMotionTables(), late, offset), filledMotionTables().wave[int((FrameCounter(INT_MAX) + 6 + offset) % 50)]);
}

}  // namespace
