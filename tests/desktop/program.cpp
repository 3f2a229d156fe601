// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The desktop's own run, as the probe traces it: SDL_mixer is started once and plays on its
// own, every shown frame is followed by a 20 ms pause, and a quit ends with SDL shut down,
// then the music halted.
#include <gtest/gtest.h>

#include "support/audio.h"
#include "support/program.h"
#include "support/trace.h"

namespace {

// The start-up's steps in their order, with the mixer's own; `music` names what
// Mix_LoadMUS gave ("null" for nothing).
Trace startUpWith(const std::string& music)
{
    return startUpBeforeTheMusic + Trace{"Mix_OpenAudio 22050 0x8010 2 1024", "Mix_LoadMUS music.dat -> " + music,
                                         "Mix_PlayMusic " + music + " 0", lastStartUpStep};
}

TEST(Program, DesktopPausesAfterEveryFlipAndHaltsTheMusicAfterAQuit)
{
    WorkingFolder folder;
    const ProgramRun run = runFrames(folder, 2);
    ASSERT_TRUE(endedWith(run, 0));
    EXPECT_EQ(run.errorOutput, "");
    const auto [startUp, frames] = splitAfter(run.trace, lastStartUpStep);
    EXPECT_TRUE(inOrder(startUp, startUpWith("null")));
    // Escape comes in frame 3: that frame is never shown, and SDL goes first, then the music.
    const Trace pause = {"SDL_Delay 20"};
    const Trace shutDown = {"SDL_Quit", "Mix_HaltMusic"};
    EXPECT_EQ(frames, drawnFrame(1) + pause + drawnFrame(2) + pause + frameEndedByEscape + shutDown);
}

TEST(Program, DesktopStartsTheModuleOnceAndMakesNoMusicCallInItsFrames)
{
    TempFolder folder;
    const ProgramRun run = runWithShortModule(folder, 10);
    ASSERT_TRUE(endedWith(run, 0));
    const auto [startUp, frames] = splitAfter(run.trace, lastStartUpStep);
    EXPECT_TRUE(inOrder(startUp, startUpWith("music")));
    const auto [loop, shutDown] = splitAfter(frames, "SDL_PollEvent type=2");
    EXPECT_EQ(countStarting(loop, "SDL_Flip"), 10);
    EXPECT_EQ(countStarting(loop, "Mix_"), 0);
    EXPECT_EQ(shutDown, (Trace{"SDL_Quit", "Mix_HaltMusic"}));
}

}  // namespace
