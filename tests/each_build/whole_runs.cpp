// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The real programs over longer runs: every tile fill as the rule states it, memcheck, and
// event storms. The handheld's soak: handheld/whole_runs.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "assets.h"
#include "motion.h"
#include "support/program.h"

namespace {

namespace fs = std::filesystem;

// The probe's hash of a frame's fills, worked out here from the rules: the sky band, then
// the landscape's 8216 tiles far to near, left to right, with the plain divisions.
class FillHash {
public:
    void fill(int x, int y, int w, int h, unsigned colour)
    {
        for (int v : {x, y, w, h, int(colour)})
            for (int byte = 0; byte < 4; ++byte)
                hash_ = (hash_ ^ ((unsigned(v) >> (8 * byte)) & 0xFF)) * 1099511628211ull;
    }
    unsigned long long value() const { return hash_; }

private:
    unsigned long long hash_ = 14695981039346656037ull;
};

unsigned long long expectedFills(const Uint8* map, const MotionTables& tables, FrameCounter frameCounter)
{
    FillHash hash;
    hash.fill(0, 0, 320, 60, 0x3A92);
    const int t = int(frameCounter % 15000);
    for (int r = 0; r < 100; ++r) {
        const int d = 298 - 2 * r;
        const int row = (r + tables.pathRow[t]) % 300;
        for (int k = 0; k < d / 3 + d / 12; ++k) {
            const int h = map[row * 300 + (k + tables.pathCol[t]) % 300];
            const int v = map[row * 300 + (k + tables.pathCol[t] + 20) % 300];
            // 5-6-5 in both builds: the dummy display is 5-6-5.
            const unsigned colour = unsigned(((v >> 3) << 11) | (((v + 20) >> 2) << 5) | ((v + 80) >> 3));
            hash.fill(k * 600 / d + 74, 150 * (3 * r - h) / (d + 50) + 60, 7, 8, colour);
        }
    }
    return hash.value();
}

// Rectangle for rectangle and colour for colour, in order, on the shipped heightmap: a
// tile that lands off the screen must still be asked for as the rule places it.
TEST(WholeRun, FillsEveryTileAsTheRuleSays)
{
    TempFolder folder;
    copyShippedData(folder, false);
    const int frames = 30;
    const ProgramRun run =
        runFrames(folder, frames, {{"DEMO_PROBE_REPORT", folder.file("report.txt")}, {"DEMO_PROBE_REPORT_EVERY", "1"}});
    ASSERT_TRUE(endedWith(run, 0));
    const auto report = probeReport(folder.file("report.txt"));
    ASSERT_EQ(report.size(), size_t(frames));

    SDL_Surface* map = loadBitmap((fs::path(DEMO_SOURCE_DIR) / "data" / "hm.dat").c_str());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(heightMapProblem(map), nullptr);
    auto tables = std::make_unique<MotionTables>();
    fillMotionTables(*tables);
    for (int n = 1; n <= frames; ++n) {
        EXPECT_EQ(report[n - 1].at("fill_hash"),
                  expectedFills(static_cast<const Uint8*>(map->pixels), *tables, 51 + 2 * n))
            << "frame " << n;
    }
    SDL_FreeSurface(map);
}

std::string valgrindPath()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (fs::exists(fs::path(folder) / "valgrind"))
            return (fs::path(folder) / "valgrind").string();
    return "";
}

// A few hundred frames of the real program under memcheck, on the shipped data with its
// music, report no error (the sanitizer build leaves this test out: valgrind cannot run a
// program built with AddressSanitizer). No suppressions are needed on Debian 12. Leaks are not checked:
// the bitmaps and the module stay until the process ends, by design; the soak test above
// is the one that would see memory growing.
TEST(WholeRun, MemcheckFindsNoErrorInAFewHundredFrames)
{
    const std::string valgrind = valgrindPath();
    ASSERT_NE(valgrind, "") << "valgrind is not installed (scripts/install-deps.sh installs it)";
    TempFolder folder;
    copyShippedData(folder, true);
    const std::string log = folder.file("memcheck.txt");
    const ProgramRun run = runProgram(folder.path(), {{"DEMO_PROBE_QUIT_AFTER", "300"}, {"DEMO_PROBE_TRACE", ""}},
                                      {valgrind, "--error-exitcode=99", "--leak-check=no", "--num-callers=30",
                                       "--log-file=" + log, DEMO_PROGRAM},
                                      170);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << readText(log);
    EXPECT_NE(readText(log).find("ERROR SUMMARY: 0 errors"), std::string::npos) << readText(log);
}

// SDL 1.2 holds at most 127 waiting events. Frame after frame with a full queue, every
// event is taken in its frame and the run goes on; then an Escape as the last of a full
// queue ends the run in that frame, before its flip.
TEST(WholeRun, EventStormsAreTakenWholeAndAQuitAmongThemEndsTheRun)
{
    TempFolder folder;
    copyShippedData(folder, false);
    const int stormFrames = 40;
    std::string events;
    for (int frame = 2; frame <= stormFrames + 1; ++frame)
        events += std::to_string(frame) + ":storm,";
    const int quitFrame = stormFrames + 2;
    events += std::to_string(quitFrame) + ":storm:126," + std::to_string(quitFrame) + ":keydown:27";
    const ProgramRun run = runProgram(folder.path(), {{"DEMO_PROBE_EVENTS", events}});
    ASSERT_TRUE(endedWith(run, 0));

    // Polls per frame: count them between flips.
    std::vector<int> taken(1, 0);
    std::vector<std::string> lastPoll(1);
    for (const std::string& line : run.trace) {
        if (line.rfind("SDL_Flip", 0) == 0) {
            taken.push_back(0);
            lastPoll.push_back("");
        } else if (line.rfind("SDL_PollEvent type=", 0) == 0) {
            ++taken.back();
            lastPoll.back() = line;
        }
    }
    ASSERT_EQ(taken.size(), size_t(quitFrame)) << "frames flipped: " << taken.size() - 1;
    EXPECT_EQ(taken[0], 0);
    for (int frame = 2; frame <= stormFrames + 1; ++frame)
        EXPECT_EQ(taken[frame - 1], 127) << "frame " << frame;
    EXPECT_EQ(taken[quitFrame - 1], 127);
    EXPECT_EQ(lastPoll[quitFrame - 1], "SDL_PollEvent type=2");
    const auto quit = std::find(run.trace.begin(), run.trace.end(), "SDL_Quit");
    ASSERT_NE(quit, run.trace.end());
    EXPECT_EQ(quit[-1], "SDL_PollEvent type=2");
}

}  // namespace
