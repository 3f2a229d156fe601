// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// QuotientSteps against C++'s own division, over the landscape's sequences and the cases
// where stepping and truncation part ways.
#include <gtest/gtest.h>

#include "quotient_steps.h"

namespace {

// Every quotient of the sequence, compared with the division it stands for.
::testing::AssertionResult matchesDivision(int first, int step, int divisor, int count)
{
    QuotientSteps steps(first, step, divisor);
    for (int i = 0; i < count; ++i) {
        const int numerator = first + i * step;
        const int got = steps.next();
        if (got != numerator / divisor)
            return ::testing::AssertionFailure() << "(" << first << " + " << i << " * " << step << ") / " << divisor
                                                 << " = " << numerator / divisor << ", stepped " << got;
    }
    return ::testing::AssertionSuccess();
}

TEST(QuotientSteps, EveryTileOfTheLandscape)
{
    for (int r = 0; r < 100; ++r) {
        const int depth = 298 - 2 * r;
        EXPECT_TRUE(matchesDivision(0, 600, depth, depth / 3 + depth / 12)) << "x positions of row " << r;
        EXPECT_TRUE(matchesDivision(450 * r, -150, depth + 50, 256)) << "y positions of row " << r;
    }
}

TEST(QuotientSteps, SignsRemaindersAndExactMultiples)
{
    struct Case { int first, step, divisor, count; };
    const Case cases[] = {
        {0, -1, 7, 30},      // -1 / 7 is 0, -7 / 7 is -1, -8 / 7 is -1
        {-20, 3, 7, 30},     // from below zero up through it
        {5, -5, 5, 10},      // every numerator a multiple: no rounding at all
        {13, 0, 4, 3},       // no step
        {-13, 14, 1, 5},     // divisor 1
        {100, 7, 7, 5},      // step a multiple of the divisor
        {-100, -9, 4, 20},   // negative and falling
        {1000, -333, 1000, 8},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(matchesDivision(c.first, c.step, c.divisor, c.count));
}

}  // namespace
