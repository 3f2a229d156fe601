// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The handheld's own run, as the probe traces it: the music's update is the first step of
// every frame, also of the frame a quit ends; libmikmod is shut down after SDL; and the
// console's menu program takes over at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/audio.h"
#include "support/program.h"
#include "support/trace.h"

namespace {

namespace fs = std::filesystem;

// The start-up's steps in their order, with the music's own.
Trace startUpWith(const Trace& music)
{
    return startUpBeforeTheMusic + Trace{"MikMod_Init \"\" md_mode=0x10f"} + music + Trace{lastStartUpStep};
}

const Trace handOver = {"chdir /usr/gp2x", "execl /usr/gp2x/gp2xmenu [/usr/gp2x/gp2xmenu]"};

// Without a module the player is never active: each frame asks, and makes no update.
TEST(Program, HandheldUpdatesTheMusicFirstInEveryFrameAndHandsOverAfterAQuit)
{
    WorkingFolder folder;
    const ProgramRun run = runFrames(folder, 2);
    ASSERT_TRUE(endedWith(run, 0));
    EXPECT_EQ(run.errorOutput, "");
    const auto [startUp, frames] = splitAfter(run.trace, lastStartUpStep);
    EXPECT_TRUE(inOrder(startUp, startUpWith({"Player_Load music.dat 64 0 -> null"})));
    // Escape comes in frame 3: that frame had its update, is never shown, and SDL goes
    // first, then the music, then the menu.
    const Trace update = {"Player_Active -> 0"};
    const Trace shutDown = {"SDL_Quit", "Player_Free null", "MikMod_Exit"};
    EXPECT_EQ(frames, update + drawnFrame(1) + update + drawnFrame(2) + update + frameEndedByEscape + shutDown + handOver);
}

// While the module plays, each frame begins with its update; after its end the player is
// inactive and no further update is made.
TEST(Program, HandheldPumpsTheModuleAtTheStartOfEachFrameUntilItsEnd)
{
    TempFolder folder;
    const ProgramRun run = runWithShortModule(folder, 40);
    ASSERT_TRUE(endedWith(run, 0));
    const auto [startUp, frames] = splitAfter(run.trace, lastStartUpStep);
    EXPECT_TRUE(inOrder(startUp, startUpWith({"Player_Load music.dat 64 0 -> module", "Player_Start"})));
    bool ended = false;
    int updatesAfterEnd = 0, skies = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string& line = frames[i];
        if (line == "Player_Active -> 1")
            EXPECT_EQ(frames[i + 1], "MikMod_Update");
        ended |= line == "Player_Active -> 0";
        updatesAfterEnd += ended && line == "MikMod_Update";
        if (startsWith(line, "SDL_FillRect 0 0 320 60 ")) {
            ++skies;
            ASSERT_GE(i, 1u);
            EXPECT_TRUE(frames[i - 1] == "MikMod_Update" || frames[i - 1] == "Player_Active -> 0")
                << "frame " << skies << " begins with " << frames[i - 1];
        }
    }
    EXPECT_EQ(skies, 41);
    EXPECT_TRUE(ended) << "the two-row module should have ended within 40 frames";
    EXPECT_EQ(updatesAfterEnd, 0);
    EXPECT_NE(std::find(frames.begin(), frames.end(), "Player_Free module"), frames.end());
}

// The menu hand-off for real: in a private mount namespace /usr/gp2x/gp2xmenu is our
// stand-in, which records the folder and arguments it was started with.
ProgramRun runWithMenu(const TempFolder& folder, const std::string& record)
{
    fs::create_directories(folder.path() / "upper/gp2x");
    fs::create_directories(folder.path() / "work");
    fs::copy_file(DEMO_MENU_STANDIN, folder.path() / "upper/gp2x/gp2xmenu");
    const std::string script = "mount -t overlay overlay -o lowerdir=/usr,upperdir=" + folder.file("upper") +
                               ",workdir=" + folder.file("work") + " /usr && exec \"$0\"";
    return runProgram(folder.path(), {{"DEMO_PROBE_QUIT_AFTER", "1"}, {"DEMO_MENU_RECORD", record}},
                      {"/usr/bin/unshare", "-m", "/bin/sh", "-c", script, DEMO_PROGRAM});
}

TEST(Program, HandheldHandsOverToTheMenuProgram)
{
    WorkingFolder folder;
    const std::string record = folder.file("menu.txt");
    const ProgramRun run = runWithMenu(folder, record);
    ASSERT_TRUE(endedWith(run, 0));
    EXPECT_EQ(readText(record), "cwd=/usr/gp2x\nargc=1\nargv[0]=/usr/gp2x/gp2xmenu\n");
}

TEST(Program, HandheldHandsOverToTheMenuAfterABadBitmapToo)
{
    WorkingFolder folder;
    fs::remove(folder.path() / "hm.dat");
    const std::string record = folder.file("menu.txt");
    const ProgramRun run = runWithMenu(folder, record);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.errorOutput.rfind("demo: cannot use hm.dat: ", 0), 0u) << run.errorOutput;
    EXPECT_EQ(readText(record), "cwd=/usr/gp2x\nargc=1\nargv[0]=/usr/gp2x/gp2xmenu\n");
}

}  // namespace
