// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The console's C library has a rand() of its own; the console build carries glibc's
// sequence instead (ports/glibc_rand.c), since the snowfall is the console's only
// with exactly glibc's numbers. Compared here with the host's glibc.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "../ports/glibc_rand.h"

namespace {

// The first value where the two sequences part, or -1.
int firstDifference(int count)
{
    for (int i = 0; i < count; ++i)
        if (rand() != glibc_rand())
            return i;
    return -1;
}

}  // namespace

TEST(GlibcRand, WithoutASeedFollowsGlibcsSequenceOfSeedOne)
{
    // First, while glibc_rand has never been called in this process.
    const int first = glibc_rand();
    srand(1);
    EXPECT_EQ(rand(), first);
    EXPECT_EQ(firstDifference(200000), -1);
}

// Seeds below 2^31: 32-bit and 64-bit glibc agree there (above, 64-bit glibc seeds with a
// long, the console's 32-bit one with a negative number).
TEST(GlibcRand, FollowsGlibcForEachSeed)
{
    for (unsigned seed : {0u, 1u, 2u, 12345u, 1000000007u, 2147483647u}) {
        srand(seed);
        glibc_srand(seed);
        EXPECT_EQ(firstDifference(5000), -1) << "seed " << seed;
    }
}
