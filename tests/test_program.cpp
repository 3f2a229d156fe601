// The real program run whole, with SDL's dummy drivers and the probe tracing its calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/bmp.h"
#include "support/module.h"
#include "support/program.h"
#include "support/build.h"

namespace {

namespace fs = std::filesystem;

using Trace = std::vector<std::string>;

// Player_Active is asked every frame on the handheld; the tests of the order leave it out
// where they are about something else.
Trace without(const Trace& trace, const std::string& prefix)
{
    // Matching is by how a line starts, so "Player_Active" drops both "Player_Active -> 1" and
    // "Player_Active -> 0", while a line that merely contains the text further on stays. The order
    // of the kept lines is unchanged.
    Trace kept;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(kept),
                 [&](const std::string& line) { return line.rfind(prefix, 0) != 0; });
    return kept;
}

// The calls expected before the first frame. Both bitmaps are read before the display opens, which
// is why a bad bitmap can end the run without a SDL_SetVideoMode line. The colour key comes last,
// whether or not there is music.
Trace startUp(bool musicLoaded)
{
    // The trace shows a loaded tune as "module" or "music" depending on the build's library, and a
    // failed load as "null" in both.
    const std::string musicResult = musicLoaded ? (handheldBuild ? "module" : "music") : "null";
    Trace trace = {"SDL_Init 0x220",
                   "SDL_ShowCursor 0",
                   "SDL_JoystickOpen 0",
                   "SDL_RWFromFile gfx.dat rb",
                   "SDL_LoadBMP_RW 1 -> surface",
                   "SDL_RWFromFile hm.dat rb",
                   "SDL_LoadBMP_RW 1 -> surface",
                   "SDL_SetVideoMode 320 240 16 0x80000000"};
    if (handheldBuild) {
        trace.insert(trace.end(), {"MikMod_RegisterAllDrivers", "MikMod_RegisterAllLoaders",
                                   "MikMod_Init \"\" md_mode=0x10f", "Player_Load music.dat 64 0 -> " + musicResult});
        // The two builds differ on a failed load: the handheld skips Player_Start, while the
        // desktop still makes the play call, which shows up as "Mix_PlayMusic null 0".
        if (musicLoaded)
            trace.push_back("Player_Start");
    } else {
        trace.insert(trace.end(), {"Mix_OpenAudio 22050 0x8010 2 1024", "Mix_LoadMUS music.dat -> " + musicResult,
                                   "Mix_PlayMusic " + musicResult + " 0"});
    }
    trace.push_back("SDL_SetColorKey 0x1000");
    return trace;
}

// One complete frame, counted from 1. Events are polled before the logo is blitted, so a frame
// that quits leaves just the first fill and the polls behind.
Trace frame(int n)
{
    // The landscape's own fills appear as a count on the flip line, not as lines. Its 100 rows
    // have d / 3 + d / 12 tiles each, for even d from 298 down to 100: 6600 + 1616 = 8216, and the
    // band at the top makes 8217. A change to the tile loops changes this number.
    Trace trace = {"SDL_FillRect 0 0 320 60 0x3a92", "SDL_PollEvent none", "SDL_UpperBlit 0 0 150 240 to 0 0",
                   "SDL_Flip frame=" + std::to_string(n) + " fills=8217"};
    if (!handheldBuild)
        trace.push_back("SDL_Delay 20");
    return trace;
}

// Holds for a run without music: with a module loaded, the handheld's second line would be
// "Player_Free module". The chdir has to come before the execl, because the menu inherits the
// working folder and nothing runs after a successful exec.
Trace shutDown()
{
    if (handheldBuild)
        return {"SDL_Quit", "Player_Free null", "MikMod_Exit", "chdir /usr/gp2x",
                "execl /usr/gp2x/gp2xmenu [/usr/gp2x/gp2xmenu]"};
    return {"SDL_Quit", "Mix_HaltMusic"};
}

// Each build's music library writing its sound to a file in the folder: libmikmod's wav
// writer, SDL's disk audio driver.
Environment withAudioWriter(const TempFolder& folder, Environment environment)
{
    // The handheld's writer is chosen through the probe's variables, the desktop's through SDL's
    // own. The list is a by-value copy, so a caller can pass a braced list of its own settings and
    // get it back extended.
    if (handheldBuild) {
        environment.push_back({"DEMO_PROBE_MIKMOD_DRIVER", "wav"});
        environment.push_back({"DEMO_PROBE_MIKMOD_PARAMS", "file=" + folder.file("out.wav")});
    } else {
        environment.push_back({"SDL_AUDIODRIVER", "disk"});
        environment.push_back({"SDL_DISKAUDIOFILE", folder.file("out.raw")});
    }
    return environment;
}

// These names must match the ones withAudioWriter hands to the libraries.
std::string audioWritten(const TempFolder& folder)
{
    return folder.file(handheldBuild ? "out.wav" : "out.raw");
}

// The left side is a copy that grows, so a chain such as startUp(false) + frame(1) + frame(2)
// reads in call order and leaves its operands alone.
Trace operator+(Trace a, const Trace& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Program, StartsDrawsFramesInOrderAndShutsDownOnEscape)
{
    TempFolder folder;
    writeWorkingBitmaps(folder.path());
    const ProgramRun run = runProgram(folder.path(), {{"DEMO_PROBE_QUIT_AFTER", "2"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0);
    // A missing tune is no error: this folder gets bitmaps but the expected load result is "null",
    // and still not a word may be printed.
    EXPECT_EQ(run.errorOutput, "");
    // Escape comes in frame 3: that frame is never flipped, and nothing follows the shutdown.
    const Trace expected = startUp(false) + frame(1) + frame(2) +
                           Trace{"SDL_FillRect 0 0 320 60 0x3a92", "SDL_PollEvent type=2"} + shutDown();
    // Player_Active alone is filtered out. A MikMod_Update would stay in and fail the comparison,
    // as nothing is playing.
    EXPECT_EQ(without(run.trace, "Player_Active"), expected);
}

// Events of one frame are all taken in that frame, up to the first quit control; nothing
// else ends the run, SDL's own quit request included.
TEST(Program, OnlyEscapeAndJoystickButtons8And14Quit)
{
    // Each event is written as frame:kind:code, and a quit in frame n leaves n - 1 flips. The
    // first case puts near misses in frame 2 (key release, other key, button releases,
    // neighbouring buttons 7 and 9, SDL's quit) and Escape in frame 4, so 3 flips prove that none
    // of them ended the run.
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
        TempFolder folder;
        writeWorkingBitmaps(folder.path());
        const ProgramRun run = runProgram(folder.path(), {{"DEMO_PROBE_EVENTS", c.events}});
        ASSERT_FALSE(run.timedOut) << c.events;
        EXPECT_EQ(run.exitStatus, 0) << c.events;
        const long flips = std::count_if(run.trace.begin(), run.trace.end(),
                                         [](const std::string& l) { return l.rfind("SDL_Flip", 0) == 0; });
        EXPECT_EQ(flips, c.flips) << c.events;
        // The frame that quits stops at the quit event: the next call is the shutdown.
        const auto quit = std::find(run.trace.begin(), run.trace.end(), "SDL_Quit");
        // If SDL_Quit were absent, quit[-1] below would be the last line of the trace instead of
        // the call before the shutdown.
        ASSERT_NE(quit, run.trace.end());
        // Type 2 is SDL's key press and type 10 its joystick button press.
        EXPECT_TRUE(quit[-1] == "SDL_PollEvent type=2" || quit[-1] == "SDL_PollEvent type=10") << c.events;
    }
}

TEST(Program, PlaysAModuleAndGoesOnInSilenceAfterItsEnd)
{
    TempFolder folder;
    writeWorkingBitmaps(folder.path());
    writeFile(folder.file("music.dat"), tinyModule(2));
    const ProgramRun run = runProgram(folder.path(), withAudioWriter(folder, {{"DEMO_PROBE_QUIT_AFTER", "40"}}));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0);
    const Trace trace = without(without(run.trace, "Player_Active"), "MikMod_Update");
    const Trace start = startUp(true);
    // Guards the slice below, which would run past the end of a trace shorter than the start-up.
    ASSERT_GE(trace.size(), start.size());
    EXPECT_EQ(Trace(trace.begin(), trace.begin() + long(start.size())), start);

    // The first 44 bytes are skipped because a plain WAV header is that long and its non-zero
    // bytes would pass for sound. The clamp makes a shorter or empty file an empty range, which
    // fails the check. The desktop's raw file has no header and merely loses a few samples.
    const std::string audio = readText(audioWritten(folder));
    EXPECT_TRUE(std::any_of(audio.begin() + std::min<size_t>(audio.size(), 44), audio.end(), [](char b) { return b != 0; }))
        << "no sound reached the audio writer (" << audio.size() << " bytes)";

    if (handheldBuild) {
        // The module is pumped at the start of each frame while it plays; after its end
        // the player is inactive and no further update is made.
        bool ended = false;
        int updatesAfterEnd = 0;
        // This walks the unfiltered trace, since the filtered copy has lost the very lines in
        // question. Once "Player_Active -> 0" is seen, ended stays true, so an update anywhere
        // later is counted, not just one in the same frame.
        for (size_t i = 0; i < run.trace.size(); ++i) {
            const std::string& line = run.trace[i];
            if (line == "Player_Active -> 1")
                EXPECT_EQ(run.trace[i + 1], "MikMod_Update");
            ended |= line == "Player_Active -> 0";
            updatesAfterEnd += ended && line == "MikMod_Update";
        }
        EXPECT_TRUE(ended) << "the two-row module should have ended within 40 frames";
        EXPECT_EQ(updatesAfterEnd, 0);
        // A module that ended by itself must still be freed at shutdown.
        EXPECT_NE(std::find(run.trace.begin(), run.trace.end(), "Player_Free module"), run.trace.end());
    }
}

// The shipped data: the intro runs on it and its module reaches a real audio writer.
TEST(Program, RunsOnTheShippedDataWithMusic)
{
    TempFolder folder;
    for (const char* name : {"gfx.dat", "hm.dat", "music.dat"})
        fs::copy_file(fs::path(DEMO_SOURCE_DIR) / "data" / name, folder.path() / name);
    const ProgramRun run = runProgram(folder.path(), withAudioWriter(folder, {{"DEMO_PROBE_QUIT_AFTER", "30"}}));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errorOutput.find("demo:"), std::string::npos) << run.errorOutput;
    const Trace trace = without(without(run.trace, "Player_Active"), "MikMod_Update");
    const Trace start = startUp(true);
    ASSERT_GE(trace.size(), start.size());
    EXPECT_EQ(Trace(trace.begin(), trace.begin() + long(start.size())), start);
    const std::string audio = readText(audioWritten(folder));
    // Counts bytes, not samples. More than a quarter of the file must be non-zero, so a
    // 100,000-byte file needs at least 25,001 such bytes, and an empty file fails because 0 is not
    // above 0.
    const size_t loud = size_t(std::count_if(audio.begin() + std::min<size_t>(audio.size(), 44), audio.end(),
                                             [](char b) { return b != 0; }));
    EXPECT_GT(loud, audio.size() / 4) << "too little sound reached the audio writer (" << audio.size() << " bytes)";
}

TEST(Program, RunsSilentlyWithABrokenModuleOrNoSoundDevice)
{
    struct Case {
        const char* name;
        std::string music;
        Environment environment;
    };
    std::vector<Case> cases = {
        {"not a module", "this is not music", {}},
        {"empty file", "", {}},
    };
    if (handheldBuild) {
        // The module is a good one, so the silence can come from the device alone. Building the
        // string from iterators keeps the module's zero bytes, where a C string would stop at the
        // first.
        const auto module = tinyModule(64);
        // A driver whose device is not there: MikMod_Init fails and the player runs silent.
        cases.push_back({"no sound device", std::string(module.begin(), module.end()),
                         {{"DEMO_PROBE_MIKMOD_DRIVER", "oss"}, {"DEMO_PROBE_MIKMOD_PARAMS", "card=99"}}});
    } else {
        const auto module = tinyModule(64);
        cases.push_back({"no sound device", std::string(module.begin(), module.end()), {{"SDL_AUDIODRIVER", "nonexistent"}}});
    }
    for (Case& c : cases) {
        TempFolder folder;
        writeWorkingBitmaps(folder.path());
        writeFile(folder.file("music.dat"), std::vector<uint8_t>(c.music.begin(), c.music.end()));
        // Five flips before the quit show that failed music does not hold up the frames.
        c.environment.push_back({"DEMO_PROBE_QUIT_AFTER", "5"});
        const ProgramRun run = runProgram(folder.path(), c.environment);
        ASSERT_FALSE(run.timedOut) << c.name;
        EXPECT_EQ(run.exitStatus, 0) << c.name;
        EXPECT_EQ(run.errorOutput.find("demo:"), std::string::npos) << c.name;  // the sound libraries may chatter
        EXPECT_EQ(std::count_if(run.trace.begin(), run.trace.end(),
                                [](const std::string& l) { return l.rfind("SDL_Flip", 0) == 0; }),
                  5)
            << c.name;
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
    // One row short of 300. It loads at 8 bits per pixel like a good heightmap, so the height is
    // what must be refused.
    auto fourBitHeightMap = heightMapImage(300, 299, [](int, int) { return uint8_t(3); });
    // Once a crash in the logo blit (tests/test_fuzz_regressions.cpp).
    const std::string deepLogo = readText(std::string(DEMO_SOURCE_DIR) + "/tests/fuzz/regressions/bitmaps/core-header-2056-bits.bmp");

    struct Case {
        const char* name;
        const char* file;          // the file replaced, or null to remove it
        std::vector<uint8_t> bytes;
        // When set, file is deleted and bytes is not used; otherwise bytes replaces its contents.
        bool remove;
        std::string expected;      // part of the message
    };
    // An expected text ending in a space stops where the library's own reason begins. The narrow
    // heightmap matters because its 298-byte rows are padded to 300, the same spacing as a good
    // map's, so a check of the spacing alone would let it through.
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
        TempFolder folder;
        // Both files start out good and one is then spoiled, so the message can be pinned to that
        // file.
        writeWorkingBitmaps(folder.path());
        if (c.remove)
            fs::remove(folder.path() / c.file);
        else
            writeFile(folder.file(c.file), c.bytes);
        // Should a bad bitmap be accepted, the run still ends after one frame and fails on its
        // status instead of hanging until the timeout.
        const ProgramRun run = runProgram(folder.path(), {{"DEMO_PROBE_QUIT_AFTER", "1"}});
        ASSERT_FALSE(run.timedOut) << c.name;
        EXPECT_EQ(run.exitStatus, 1) << c.name;
        EXPECT_EQ(run.errorOutput.rfind(c.expected, 0), 0u) << c.name << ": " << run.errorOutput;
        // Makes sure a reason follows. "demo: cannot use gfx.dat: " has 26 characters, so with its
        // newline alone the output is 27 long and fails; at least one more character is needed.
        // Texts that already hold the reason need no more than the newline.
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
    TempFolder folder;
    writeWorkingBitmaps(folder.path());
    const ProgramRun run = runProgram(folder.path(), {{"SDL_VIDEODRIVER", "nonexistent"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errorOutput.rfind("demo: cannot use the 320 x 240 16-bit full-screen display: ", 0), 0u) << run.errorOutput;
    for (const std::string& line : run.trace)
        EXPECT_NE(line.rfind("SDL_FillRect", 0), 0u);
}

#ifdef DEMO_HANDHELD
// The menu hand-off for real: in a private mount namespace /usr/gp2x/gp2xmenu is our
// stand-in, which records the folder and arguments it was started with.
ProgramRun runWithMenu(const TempFolder& folder, const std::string& record)
{
    // The overlay's upper folder is laid over /usr, so upper/gp2x/gp2xmenu appears as
    // /usr/gp2x/gp2xmenu. The work folder must exist on the same file system as the upper one.
    fs::create_directories(folder.path() / "upper/gp2x");
    fs::create_directories(folder.path() / "work");
    fs::copy_file(DEMO_MENU_STANDIN, folder.path() / "upper/gp2x/gp2xmenu");
    // The argument after the script becomes $0, here the program's path. The && keeps the program
    // from starting if the mount fails, and exec puts it in the shell's place so that its exit
    // status is the one reported.
    const std::string script = "mount -t overlay overlay -o lowerdir=/usr,upperdir=" + folder.file("upper") +
                               ",workdir=" + folder.file("work") + " /usr && exec \"$0\"";
    return runProgram(folder.path(), {{"DEMO_PROBE_QUIT_AFTER", "1"}, {"DEMO_MENU_RECORD", record}},
                      {"/usr/bin/unshare", "-m", "/bin/sh", "-c", script, DEMO_PROGRAM});
}

TEST(Program, HandheldHandsOverToTheMenuProgram)
{
    TempFolder folder;
    writeWorkingBitmaps(folder.path());
    const std::string record = folder.file("menu.txt");
    const ProgramRun run = runWithMenu(folder, record);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(readText(record), "cwd=/usr/gp2x\nargc=1\nargv[0]=/usr/gp2x/gp2xmenu\n");
}

TEST(Program, HandheldHandsOverToTheMenuAfterABadBitmapToo)
{
    TempFolder folder;
    writeWorkingBitmaps(folder.path());
    fs::remove(folder.path() / "hm.dat");
    const std::string record = folder.file("menu.txt");
    const ProgramRun run = runWithMenu(folder, record);
    ASSERT_FALSE(run.timedOut);
    // An exec discards output still held in a buffer, so the message has to be written out before
    // the menu takes over.
    EXPECT_EQ(run.errorOutput.rfind("demo: cannot use hm.dat: ", 0), 0u) << run.errorOutput;
    EXPECT_EQ(readText(record), "cwd=/usr/gp2x\nargc=1\nargv[0]=/usr/gp2x/gp2xmenu\n");
}
#endif

}  // namespace
