// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The real program of each build run whole, with SDL's dummy drivers and the probe tracing
// its calls: what both builds do alike. Each build's own order of start-up, frame and
// shutdown: handheld/program.cpp, desktop/program.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/audio.h"
#include "support/bmp.h"
#include "support/module.h"
#include "support/program.h"
#include "support/trace.h"

namespace {

namespace fs = std::filesystem;

// Events of one frame are all taken in that frame, up to the first quit control; nothing
// else ends the run, SDL's own quit request included.
TEST(Program, OnlyEscapeAndJoystickButtons8And14Quit)
{
    struct Case {
        std::string events;
        int flips;  // frames shown before the run ends
    };
    const Case cases[] = {
        {"2:keyup:27,2:keydown:97,2:joyup:8,2:joyup:14,2:joydown:7,2:joydown:9,2:quit,2:mouse,4:keydown:27", 3},
        {"3:joydown:8", 2},
        {"1:joydown:14", 0},
        {"2:quit,2:keydown:13,2:joydown:14,2:keydown:27", 1},
    };
    for (const Case& c : cases) {
        WorkingFolder folder;
        const ProgramRun run = runProgram(folder.path(), {{"DEMO_PROBE_EVENTS", c.events}});
        ASSERT_TRUE(endedWith(run, 0)) << c.events;
        EXPECT_EQ(countStarting(run.trace, "SDL_Flip"), c.flips) << c.events;
        // The frame that quits stops at the quit event: the next call is the shutdown, and
        // nothing is drawn or shown after it.
        const auto quit = std::find(run.trace.begin(), run.trace.end(), "SDL_Quit");
        ASSERT_NE(quit, run.trace.end());
        EXPECT_TRUE(quit[-1] == "SDL_PollEvent type=2" || quit[-1] == "SDL_PollEvent type=10") << c.events;
        for (const std::string& drawing : {"SDL_FillRect", "SDL_UpperBlit", "SDL_Flip"})
            EXPECT_EQ(countStarting(Trace(quit, run.trace.end()), drawing), 0) << c.events << ": " << drawing;
    }
}

// A module reaches the build's audio writer, and the run goes on after the module's end.
TEST(Program, PlaysAModuleAndGoesOnInSilenceAfterItsEnd)
{
    TempFolder folder;
    const ProgramRun run = runWithShortModule(folder, 40);
    ASSERT_TRUE(endedWith(run, 0));
    EXPECT_EQ(countStarting(run.trace, "SDL_Flip"), 40);
    const std::string audio = readText(audioWriter(folder).file);
    EXPECT_TRUE(std::any_of(audio.begin() + std::min<size_t>(audio.size(), 44), audio.end(), [](char b) { return b != 0; }))
        << "no sound reached the audio writer (" << audio.size() << " bytes)";
}

// The shipped data: the intro runs on it and its module reaches a real audio writer.
TEST(Program, RunsOnTheShippedDataWithMusic)
{
    TempFolder folder;
    copyShippedData(folder, true);
    const AudioWriter writer = audioWriter(folder);
    const ProgramRun run = runFrames(folder, 30, writer.environment);
    ASSERT_TRUE(endedWith(run, 0));
    EXPECT_EQ(run.errorOutput.find("demo:"), std::string::npos) << run.errorOutput;
    const std::string audio = readText(writer.file);
    const size_t loud = size_t(std::count_if(audio.begin() + std::min<size_t>(audio.size(), 44), audio.end(),
                                             [](char b) { return b != 0; }));
    EXPECT_GT(loud, audio.size() / 4) << "too little sound reached the audio writer (" << audio.size() << " bytes)";
}

TEST(Program, RunsSilentlyWithABrokenModuleOrNoSoundDevice)
{
    const auto module = tinyModule(64);
    struct Case {
        const char* name;
        std::string music;
        Environment environment;
    };
    const std::vector<Case> cases = {
        {"not a module", "this is not music", {}},
        {"empty file", "", {}},
        {"no sound device", std::string(module.begin(), module.end()), missingSoundDevice()},
    };
    for (const Case& c : cases) {
        WorkingFolder folder;
        writeFile(folder.file("music.dat"), std::vector<uint8_t>(c.music.begin(), c.music.end()));
        const ProgramRun run = runFrames(folder, 5, c.environment);
        ASSERT_TRUE(endedWith(run, 0)) << c.name;
        EXPECT_EQ(run.errorOutput.find("demo:"), std::string::npos) << c.name;  // the sound libraries may chatter
        EXPECT_EQ(countStarting(run.trace, "SDL_Flip"), 5) << c.name;
    }
}

// A start-up that cannot go on names the file and SDL's reason, draws nothing, and ends
// with status 1 (the handheld after handing back to the menu, which is absent here).
TEST(Program, BadBitmapsEndTheRunWithAMessage)
{
    auto rle = heightMapImage(300, 300, [](int, int) { return uint8_t(7); });
    rle.runLengthEncoded = true;
    auto truncated = encodeBmp(solidImage(150, 240, 0x123456));
    truncated.resize(truncated.size() / 2);
    auto fourBitHeightMap = heightMapImage(300, 299, [](int, int) { return uint8_t(3); });
    // Once a crash in the logo blit (common/fuzz_regressions.cpp).
    const std::string deepLogo = readText(std::string(DEMO_SOURCE_DIR) + "/tests/fuzz/regressions/bitmaps/core-header-2056-bits.bmp");

    struct Case {
        const char* name;
        const char* file;          // the file replaced, or null to remove it
        std::vector<uint8_t> bytes;
        bool remove;
        std::string expected;      // part of the message
    };
    const std::vector<Case> cases = {
        {"missing logo", "gfx.dat", {}, true, "demo: cannot use gfx.dat: Couldn't open gfx.dat"},
        {"missing heightmap", "hm.dat", {}, true, "demo: cannot use hm.dat: Couldn't open hm.dat"},
        {"logo not a bmp", "gfx.dat", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, false, "demo: cannot use gfx.dat: "},
        {"truncated logo", "gfx.dat", truncated, false, "demo: cannot use gfx.dat: it is cut short: "},
        {"logo of 2056 bits per pixel", "gfx.dat", std::vector<uint8_t>(deepLogo.begin(), deepLogo.end()), false,
         "demo: cannot use gfx.dat: its header gives 2056 bits per pixel"},
        {"run-length heightmap", "hm.dat", encodeBmp(rle), false, "demo: cannot use hm.dat: "},
        {"24-bit heightmap", "hm.dat", encodeBmp(solidImage(300, 300, 0x808080)), false,
         "demo: cannot use hm.dat: it loads as 24 bits per pixel, 300 x 300 pixels"},
        {"short heightmap", "hm.dat", encodeBmp(fourBitHeightMap), false,
         "demo: cannot use hm.dat: it loads as 8 bits per pixel, 300 x 299 pixels"},
        {"narrow heightmap", "hm.dat", encodeBmp(heightMapImage(298, 300, [](int, int) { return uint8_t(1); })), false,
         "demo: cannot use hm.dat: it loads as 8 bits per pixel, 298 x 300 pixels, rows 300 bytes apart"},
    };
    for (const Case& c : cases) {
        WorkingFolder folder;
        if (c.remove)
            fs::remove(folder.path() / c.file);
        else
            writeFile(folder.file(c.file), c.bytes);
        const ProgramRun run = runFrames(folder, 1);
        ASSERT_TRUE(endedWith(run, 1)) << c.name;
        EXPECT_EQ(run.errorOutput.rfind(c.expected, 0), 0u) << c.name << ": " << run.errorOutput;
        EXPECT_GT(run.errorOutput.size(), c.expected.size() + (c.expected.back() == ' ' ? 1 : 0)) << c.name;
        EXPECT_EQ(std::count(run.errorOutput.begin(), run.errorOutput.end(), '\n'), 1) << c.name;
        for (const std::string& line : run.trace) {
            EXPECT_NE(line.rfind("SDL_SetVideoMode", 0), 0u) << c.name;
            EXPECT_NE(line.rfind("SDL_FillRect", 0), 0u) << c.name;
        }
        EXPECT_NE(std::find(run.trace.begin(), run.trace.end(), "SDL_Quit"), run.trace.end()) << c.name;
    }
}

TEST(Program, ADisplayThatCannotOpenEndsTheRunWithAMessage)
{
    WorkingFolder folder;
    const ProgramRun run = runProgram(folder.path(), {{"SDL_VIDEODRIVER", "nonexistent"}});
    ASSERT_TRUE(endedWith(run, 1));
    EXPECT_EQ(run.errorOutput.rfind("demo: cannot use the 320 x 240 16-bit full-screen display: ", 0), 0u) << run.errorOutput;
    for (const std::string& line : run.trace)
        EXPECT_NE(line.rfind("SDL_FillRect", 0), 0u);
}

}  // namespace
