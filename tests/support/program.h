// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Runs the real program of this build in a folder of its own, with the probe preloaded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

struct ProgramRun {
    int exitStatus = -1;  // -1 when it did not exit by itself (killed after the time limit)
    bool timedOut = false;
    std::string errorOutput;
    std::vector<std::string> trace;  // the probe's call trace, one call a line
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `command` (the build's program unless given) with the working directory `folder`,
// SDL's dummy drivers, libmikmod's no-sound driver, the probe preloaded and `extra` added
// to the environment.
ProgramRun runProgram(const std::filesystem::path& folder, const Environment& extra,
                      const std::vector<std::string>& command = {}, int timeLimitSeconds = 60);

// runProgram in `folder` until the probe's Escape after `frames` shown frames.
ProgramRun runFrames(const TempFolder& folder, int frames, Environment extra = {}, int timeLimitSeconds = 60);

// The run ended by itself, within its time limit, with `status`; if not, the failure shows
// its error output.
testing::AssertionResult endedWith(const ProgramRun& run, int status);

// Writes a working gfx.dat and hm.dat (and no music.dat) into `folder`.
void writeWorkingBitmaps(const std::filesystem::path& folder);

// A fresh folder with working bitmaps in it, for a run of the program.
class WorkingFolder : public TempFolder {
public:
    WorkingFolder() { writeWorkingBitmaps(path()); }
};

// Copies the shipped gfx.dat and hm.dat, and music.dat if asked, from data/ into `folder`.
void copyShippedData(const TempFolder& folder, bool withMusic);

// The probe's report (DEMO_PROBE_REPORT): one line per reported flip, "key=value" items
// (all of them counts, sizes or the fill hash, none negative).
using ReportLine = std::map<std::string, unsigned long long>;
std::vector<ReportLine> probeReport(const std::string& path);
