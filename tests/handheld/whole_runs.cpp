// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The handheld's soak: tens of thousands of unpaced frames of the real program (the desktop
// is paced at 50 frames a second). bench/soak.sh runs a million frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "support/program.h"

namespace {

// Tens of thousands of unpaced frames: no anonymous memory is added after the first path
// cycle, and every frame fills the same tiles as the frame one cycle (7500 frames) before
// it, so the counter keeps its rhythm.
TEST(WholeRun, MemoryStaysFlatOverTensOfThousandsOfFrames)
{
    TempFolder folder;
    copyShippedData(folder, true);
    const int frames = 25000, every = 2500;
    const ProgramRun run = runFrames(folder, frames,
                                     {{"DEMO_PROBE_TRACE", ""},  // a trace of every frame is not wanted here
                                      {"DEMO_PROBE_REPORT", folder.file("report.txt")},
                                      {"DEMO_PROBE_REPORT_EVERY", std::to_string(every)}},
                                     170);
    ASSERT_TRUE(endedWith(run, 0));
    const auto report = probeReport(folder.file("report.txt"));
    ASSERT_EQ(report.size(), size_t(1 + frames / every));
    EXPECT_EQ(report.back().at("flip"), unsigned(frames));
    EXPECT_EQ(report.back().at("period_mismatches"), 0u);
    // After one path cycle every code path has run: the message has wrapped (2748 frames),
    // flakes have respawned, the path index has wrapped (frame 7475).
    const auto settled = std::find_if(report.begin(), report.end(), [](auto& line) { return line.at("flip") >= 7500; });
    ASSERT_NE(settled, report.end());
    for (auto line = settled; line != report.end(); ++line)
        EXPECT_LE((*line).at("rss_anon_kb"), settled->at("rss_anon_kb")) << "at flip " << (*line).at("flip");
    std::ostringstream figures;
    for (auto& line : report)
        figures << line.at("flip") << ": " << line.at("rss_kb") << " kB (anonymous " << line.at("rss_anon_kb") << ")  ";
    RecordProperty("resident_memory", figures.str());
}

}  // namespace
