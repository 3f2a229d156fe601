// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The desktop's music: SDL_mixer loads the soundtrack as a module and plays one pass of it,
// on SDL's disk-writer audio driver, faster than real time.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/mod_file.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
struct ScopedEnv {
    std::string name, old;
    bool had;
    ScopedEnv(const char* n, const std::string& value) : name(n), had(std::getenv(n) != nullptr)
    {
        if (had)
            old = std::getenv(n);
        setenv(n, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

struct MixerSession {
    MixerSession()
    {
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) == 0;
    }
    ~MixerSession()
    {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool opened;
};

TEST(MusicPlayback, SdlMixerLoadsItAsAModule)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    MixerSession mixer;
    ASSERT_TRUE(mixer.opened) << SDL_GetError();
    Mix_Music* music = Mix_LoadMUS(musicPath.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    Mix_FreeMusic(music);
}

// The mixer plays a module with its jumps turned off: asked to play once, it stops at the
// jump back instead of following it. The disk driver with no delay runs at full speed.
TEST(MusicPlayback, SdlMixerPlaysOnePassAndStopsAtTheJump)
{
    TempFolder folder;
    const fs::path raw = folder.file("audio.raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", raw.string()),
        delay("SDL_DISKAUDIODELAY", "0");
    bool stopped = false;
    {
        MixerSession mixer;
        ASSERT_TRUE(mixer.opened) << SDL_GetError();
        Mix_Music* music = Mix_LoadMUS(musicPath.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        ASSERT_EQ(Mix_PlayMusic(music, 0), 0);
        const double bytesPerSecond = 22050.0 * 4;
        auto start = std::chrono::steady_clock::now();
        while (!(stopped = !Mix_PlayingMusic())) {
            std::error_code ignored;
            if (fs::file_size(raw, ignored) / bytesPerSecond > 400
                || std::chrono::steady_clock::now() - start > std::chrono::seconds(120))
                break;
            SDL_Delay(5);
        }
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    EXPECT_TRUE(stopped) << "still playing after 400 s of sound";

    // The driver writes silence before the music starts and after it ends: time the sound.
    std::vector<unsigned char> bytes = readFile(raw);
    long first = -1, last = -1;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int v = int16_t(bytes[i] | bytes[i + 1] << 8);
        if (std::abs(v) > 64) {
            if (first < 0)
                first = long(i);
            last = long(i);
        }
    }
    double heard = (last - first) / (22050.0 * 4);
    EXPECT_GE(heard, 120.0);
    EXPECT_LT(heard, 200.0) << "more than one pass";
}

}  // namespace
