// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The handheld's music: libmikmod plays the soundtrack as the intro expects, rendered with
// MikMod's WAV writer and measured faster than real time, and the second look at a loaded
// module refuses what the player must not be given.
#include <gtest/gtest.h>

#include <mikmod.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "music_handheld.h"
#include "support/mikmod_session.h"
#include "support/mod_file.h"
#include "support/program.h"

namespace {

namespace fs = std::filesystem;

// The intro's start-up and the tests that start libmikmod themselves register its drivers
// and loaders through one guard: registered twice, the loader list becomes a ring and the
// next load never ends. The test program runs such tests together in one process here, as
// a developer runs it by hand, and the child must have run every one of them.
TEST(MusicPlayback, TestsThatStartTheIntroAndMikModRunInOneProcess)
{
    const auto chosen = [](const ::testing::TestInfo& test) {
        return std::string(test.test_suite_name()) == "Frame" ||
               (std::string(test.test_suite_name()) == "MusicPlayback" &&
                std::string(test.name()).rfind("MikModLoads", 0) == 0);
    };
    int expected = 0;
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < tests.total_test_suite_count(); ++s)
        for (int t = 0; t < tests.GetTestSuite(s)->total_test_count(); ++t)
            expected += chosen(*tests.GetTestSuite(s)->GetTestInfo(t));
    ASSERT_GE(expected, 2) << "no test of the intro or of libmikmod to run together";

    TempFolder folder;
    const std::string report = folder.file("child.xml");
    const ProgramRun run = runProgram(folder.path(), {{"LD_PRELOAD", ""}},
                                      {fs::read_symlink("/proc/self/exe").string(),
                                       "--gtest_filter=Frame.*:MusicPlayback.MikModLoads*",
                                       "--gtest_output=xml:" + report},
                                      60);
    EXPECT_FALSE(run.timedOut) << "the test program did not end";
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    const std::string xml = readText(report);
    const std::string field = "<testsuites tests=\"";
    const size_t at = xml.find(field);
    ASSERT_NE(at, std::string::npos) << xml;
    EXPECT_EQ(std::atoi(xml.c_str() + at + field.size()), expected);
}

TEST(MusicPlayback, MikModLoadsItWithTheDefaultEndFlags)
{
    MikModSession session("nosound");
    ASSERT_TRUE(session.started) << MikMod_strerror(MikMod_errno);
    MODULE* module = Player_Load(musicPath.c_str(), 64, 0);
    ASSERT_NE(module, nullptr) << MikMod_strerror(MikMod_errno);
    ModFile mod(readFile(musicPath));
    EXPECT_EQ(module->numchn, 4);
    EXPECT_EQ(module->numpos, mod.songLength);
    EXPECT_EQ(module->numsmp, 31);
    // The intro never changes these: the jump at the end is followed because loop is on.
    EXPECT_FALSE(module->wrap);
    EXPECT_TRUE(module->loop);
    Player_Free(module);
}

struct Sound {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

Sound readWav(const fs::path& path)
{
    std::vector<unsigned char> bytes = readFile(path);
    Sound sound;
    auto u16 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](size_t at) { return size_t(u16(at)) | size_t(u16(at + 2)) << 16; };
    for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4)) {
        std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        if (id == "fmt ") {
            sound.channels = u16(at + 10);
            sound.rate = int(u32(at + 12));
        } else if (id == "data") {
            size_t end = std::min(bytes.size(), at + 8 + u32(at + 4));
            for (size_t i = at + 8; i + 1 < end; i += 2)
                sound.samples.push_back(int16_t(u16(i)));
            break;
        }
    }
    return sound;
}

// The longest stretch, after the first second, of 50 ms windows quieter than -45 dBFS.
double longestSilence(const Sound& sound)
{
    const size_t window = size_t(sound.rate / 20) * sound.channels;
    double longest = 0.0, run = 0.0;
    for (size_t start = size_t(sound.rate) * sound.channels; start + window <= sound.samples.size(); start += window) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += double(sound.samples[i]) * sound.samples[i];
        bool quiet = 10 * std::log10(sum / window / (32768.0 * 32768.0) + 1e-12) < -45.0;
        run = quiet ? run + 0.05 : 0.0;
        longest = std::max(longest, run);
    }
    return longest;
}

// One figure from `sox FILE -n stats`, overall column.
double soxFigure(const fs::path& wav, const std::string& label)
{
    std::string command = "sox '" + wav.string() + "' -n stats 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return NAN;
    char line[256];
    double value = NAN;
    while (std::fgets(line, sizeof line, pipe))
        if (std::string(line).rfind(label, 0) == 0)
            value = std::atof(line + label.size());
    pclose(pipe);
    return value;
}

// Renders the module with the handheld's player settings until 20 s after it first
// jumps back, then measures the whole recording.
TEST(MusicPlayback, MikModPlaysAPassOfTwoMinutesCleanlyThenJumpsBackAndGoesOn)
{
    TempFolder folder;
    const fs::path wav = folder.file("music.wav");
    ModFile mod(readFile(musicPath));
    double pass = -1.0, end = 0.0;
    int landedAt = -1;
    {
        MikModSession session("wav", "file=" + wav.string());
        ASSERT_TRUE(session.started) << MikMod_strerror(MikMod_errno);
        MODULE* module = Player_Load(musicPath.c_str(), 64, 0);
        ASSERT_NE(module, nullptr);
        Player_Start(module);
        int last = 0;
        while (Player_Active()) {
            MikMod_Update();
            end = module->sngtime / 1024.0;
            if (pass < 0 && module->sngpos < last) {
                pass = end;
                landedAt = module->sngpos;
            }
            last = module->sngpos;
            if ((pass >= 0 && end > pass + 20) || end > 600)
                break;
        }
        EXPECT_TRUE(Player_Active()) << "the player stopped at " << end << " s";
        Player_Stop();
        Player_Free(module);
    }
    ASSERT_GE(pass, 0.0) << "no jump back within 600 s";
    EXPECT_GE(pass, 120.0);
    ASSERT_GE(mod.songLength, 1);
    int target = -1;
    for (int c = 0; c < 4; ++c) {
        const unsigned char* cell = mod.cell(mod.order(mod.songLength - 1), 63, c);
        if (ModFile::effect(cell) == 0xB)
            target = cell[3];
    }
    EXPECT_EQ(landedAt, target);

    Sound sound = readWav(wav);
    ASSERT_GT(sound.rate, 0);
    EXPECT_NEAR(double(sound.samples.size()) / sound.channels / sound.rate, end, 1.0);
    EXPECT_LE(longestSilence(sound), 2.0);
    double peak = soxFigure(wav, "Pk lev dB"), rms = soxFigure(wav, "RMS lev dB");
    EXPECT_LT(peak, -1.0) << "no headroom left";
    EXPECT_GT(rms, -24.0);
    EXPECT_LT(rms, -10.0);
}

// libmikmod's loaders keep orders that name patterns a module lacks: the second look
// refuses an order naming pattern numpat, one past the last, before the player reads its
// pattern tables there. Modules built in memory, numpat 4.
TEST(LoadedModuleCheck, RefusesOnlyOrdersPastTheLastPattern)
{
    const UWORD endOfSong = 0xFFFF;
    struct Case {
        const char* what;
        std::vector<UWORD> orders;
        int checked;           // numpos: the orders the module plays
        const char* refusal;   // "" : accepted
    };
    const Case cases[] = {
        {"every order within the patterns", {0, 3, 1}, 3, ""},
        {"an order naming the last pattern, numpat - 1", {3}, 1, ""},
        {"an order naming pattern numpat", {0, 4, 1}, 3, "its order 1 names pattern 4 of its 4"},
        {"the first of two orders past the patterns", {2, 9, 4}, 3, "its order 1 names pattern 9 of its 4"},
        {"the end-of-song mark", {0, 1, endOfSong}, 3, ""},
        {"the mark's neighbour", {0, 0xFFFE}, 2, "its order 1 names pattern 65534 of its 4"},
        {"an order past numpos is not played", {0, 7}, 1, ""},
        {"no orders", {}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<UWORD> orders = c.orders;
        MODULE module = {};
        module.numpat = 4;
        module.numpos = UWORD(c.checked);
        module.positions = orders.empty() ? nullptr : orders.data();
        const char* problem = loadedModuleProblem(&module);
        EXPECT_EQ(std::string(problem ? problem : ""), c.refusal) << c.what;
    }
}

}  // namespace
