// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Inputs that the fuzz harnesses (tests/fuzz) once crashed on, replayed through the intro's
// own loading path: each must now be refused, with the reason given here. The music files
// are refused by the file check that both builds make before their library sees the file
// (the handheld's second look at a loaded module has its own table, handheld/music.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "assets.h"
#include "music_check.h"

namespace {

namespace fs = std::filesystem;

const fs::path regressions = fs::path(DEMO_SOURCE_DIR) / "tests/fuzz/regressions";

using Refusals = std::map<std::string, std::string>;

// Every committed file of KIND needs its line in REFUSALS, so none goes unreplayed. REFUSE
// loads one file through our path and gives the reason it was refused ("" if it was not).
void replayRegressions(const char* kind, const Refusals& refusals,
                       const std::function<std::string(const fs::path&)>& refuse)
{
    for (const auto& entry : fs::directory_iterator(regressions / kind)) {
        const std::string name = entry.path().filename().string();
        const auto expected = refusals.find(name);
        ASSERT_NE(expected, refusals.end()) << name << " has no expected refusal in this test";
        const std::string reason = refuse(entry.path());
        EXPECT_EQ(reason.rfind(expected->second, 0), 0u) << name << ": \"" << reason << "\"";
    }
}

const Refusals bitmapRefusals = {
    // A core header giving 2056 bits per pixel: SDL's loader made an 8-bit surface without
    // a palette of it, and the logo blit read that palette through a null pointer.
    {"core-header-2056-bits.bmp", "its header gives 2056 bits per pixel"},
};

TEST(FuzzRegressions, BitmapsAreRefusedWithTheirReason)
{
    replayRegressions("bitmaps", bitmapRefusals, [](const fs::path& file) {
        SDL_Surface* bitmap = loadBitmap(file.c_str());
        SDL_FreeSurface(bitmap);
        return bitmap ? std::string() : std::string(SDL_GetError());
    });
}

// Found by the music harness on an instrumented libmikmod (fuzz_music_instrumented), with
// every loader registered, or made by hand to a fault it met.
const Refusals musicRefusals = {
    // libmikmod's S404 unpacker runs before any loader and reads around this short stream.
    {"s404-packed-18-bytes.mod", "its S404-packed stream of 1 bytes does not fit"},
    // Bxx past the song's end, then Dxx on the same row: the player reads past its order
    // list (under valgrind on the system's library: just before a freed block).
    {"jump-past-song-end-then-break.mod", "pattern 0 row 0 jumps to position 5, past the song's 1"},
    {"nine-channel-jump-past-song-end.mod", "pattern 0 row 24 jumps to position 95, past the song's 1"},
    // The MTM loader trusts its counts and its order list.
    {"mtm-finetune-16.mtm", "its sample 1 has finetune 16"},
    {"mtm-116-channels.mtm", "it has 116 channels, past the 32 there are"},
    {"mtm-order-past-its-patterns.mtm", "its order list names pattern 64, past its last, 0"},
    // The ASYLUM loader: orders and notes past their tables, also notes past the file's end.
    {"asylum-orders-and-notes-past-their-tables.amf", "its order list names pattern 115 of its 111"},
    {"asylum-patterns-cut-short.amf", "its 255 patterns are cut short: the file ends at byte 2720"},
    // A hang: the OKT loader's walk over its blocks goes round for ever.
    {"okt-block-leading-back.okt", "its block at byte 419 leads back to byte 192"},
    // The UNI loader reads a panning and volume per channel into tables of 64 inside the
    // module, over its track table: freeing the module then crashes.
    {"uni-116-channels.uni", "it has 116 channels, past the 64 there are"},
    // The GDM loader keeps an order naming a pattern the module lacks.
    {"gdm-order-past-its-patterns.gdm", "its order list names pattern 71, past its last, 0"},
    // Hangs: the GDM loader reads a chain of effects on past the end of the file, and
    // through SDL_mixer's reader it does not find orders and patterns past the end to be so
    // (met by the desktop's harness in CI).
    {"gdm-orders-past-the-end.gdm", "its order list runs past the end of the file"},
    {"gdm-effects-running-off-the-end.gdm", "its pattern 12 ends inside a chain of effects"},
    // The STX loader reads the first pattern's pointer past a table made for none.
    {"stx-without-patterns.stx", "it has no patterns"},
    // The IT loader reads a MIDI string on past its 32 bytes to a zero byte.
    {"it-midi-string-without-end.it", "its MIDI configuration has a 32-byte string without an end, at byte 483"},
};

TEST(FuzzRegressions, MusicIsRefusedWithItsReason)
{
    replayRegressions("music", musicRefusals, [](const fs::path& file) {
        const char* problem = musicFileProblem(file.c_str());
        return std::string(problem ? problem : "");
    });
}

}  // namespace
