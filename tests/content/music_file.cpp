// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The soundtrack, data/music.dat: made by our tool, a well-formed 4-channel module that
// passes the intro's own module check. How each build's library plays it: handheld/music.cpp
// and desktop/music.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "music_check.h"
#include "support/asset_tools.h"
#include "support/mod_file.h"
#include "support/module.h"

namespace {

const int periods[] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                       428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                       214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

TEST(MusicFile, ToolReproducesTheCommittedModuleByteForByte)
{
    EXPECT_TRUE(toolRemakesCommittedFiles("make_music", {"OUT/data/music.dat"}, {"data/music.dat"}));
}

TEST(MusicFile, IsAFourChannelModuleWithItsSamplesAfterThePatterns)
{
    ModFile mod(readFile(musicPath));
    ASSERT_GE(mod.bytes.size(), 1084u);
    EXPECT_EQ(std::string(mod.bytes.begin() + 1080, mod.bytes.begin() + 1084), "M.K.");
    EXPECT_GE(mod.songLength, 2);

    size_t sampleBytes = 0;
    for (int i = 0; i < 31; ++i) {
        size_t header = 20 + 30 * i;
        int length = mod.word(header + 22), volume = mod.bytes[header + 25];
        int loopStart = mod.word(header + 26), loopLength = mod.word(header + 28);
        EXPECT_LE(volume, 64) << "sample " << i + 1;
        if (loopLength > 1)
            EXPECT_LE(loopStart + loopLength, length) << "sample " << i + 1;
        sampleBytes += 2 * size_t(length);
    }
    EXPECT_EQ(mod.bytes.size(), 1084 + 1024 * size_t(mod.patterns) + sampleBytes);
    EXPECT_LT(mod.bytes.size(), 500u * 1024) << "the handheld has little memory";

    // Players turn periods back into notes by exact lookup.
    for (int p = 0; p < mod.patterns; ++p)
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 4; ++c) {
                int period = ModFile::period(mod.cell(p, r, c));
                if (period)
                    EXPECT_NE(std::find(std::begin(periods), std::end(periods), period), std::end(periods))
                        << "pattern " << p << " row " << r << " channel " << c << " period " << period;
            }
}

// Every position plays whole and in order, and the last row of the last position jumps
// back, so a player that follows jumps never reaches the end.
TEST(MusicFile, EndsWithItsOnlyJumpBackToAnEarlierPosition)
{
    ModFile mod(readFile(musicPath));
    ASSERT_GE(mod.songLength, 2);
    int jumps = 0;
    for (int position = 0; position < mod.songLength; ++position)
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 4; ++c) {
                const unsigned char* cell = mod.cell(mod.order(position), r, c);
                int effect = ModFile::effect(cell);
                if (effect != 0xB && effect != 0xD)
                    continue;
                ++jumps;
                EXPECT_EQ(effect, 0xB);
                EXPECT_EQ(position, mod.songLength - 1);
                EXPECT_EQ(r, 63);
                EXPECT_LT(cell[3], mod.songLength - 1) << "the jump must lead back";
            }
    EXPECT_EQ(jumps, 1);
}

// Both builds check music.dat before their library sees it: our own modules must pass,
// or the intro would be silent.
TEST(MusicFile, PassesTheIntrosModuleCheck)
{
    EXPECT_EQ(musicFileProblem(musicPath.c_str()), nullptr) << musicFileProblem(musicPath.c_str());
    for (int rows : {1, 2, 64}) {
        const std::vector<uint8_t> tiny = tinyModule(rows);
        const char* problem = moduleProblem(tiny.data(), tiny.size());
        EXPECT_EQ(problem, nullptr) << rows << " rows: " << problem;
    }
}

}  // namespace
