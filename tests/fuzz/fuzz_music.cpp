// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// libFuzzer harness: the input is "music.dat", checked as the intro checks it and loaded
// by this build's music library the way the intro loads it. The handheld's libmikmod also
// plays it for a few updates through its no-sound driver, which mixes as a real device
// would; the desktop's SDL_mixer plays modules through that same libmikmod, so loading is
// what it adds.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <SDL.h>

#include "music_check.h"
#ifdef DEMO_HANDHELD
#include <mikmod.h>

#include "music_handheld.h"
#else
#include <SDL_mixer.h>
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
#ifdef DEMO_HANDHELD
    MikMod_RegisterDriver(&drv_nos);
    MikMod_RegisterAllLoaders();
    md_mode |= DMODE_SOFT_MUSIC;
    if (MikMod_Init("") != 0)
        abort();
#else
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) != 0)
        abort();
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (moduleProblem(data, size))
        return 0;
#ifdef DEMO_HANDHELD
    MODULE* music = Player_LoadMem(reinterpret_cast<const char*>(data), int(size), 64, 0);
    if (music && loadedModuleProblem(music)) {
        Player_Free(music);
        music = 0;
    }
    if (music) {
        Player_Start(music);
        for (int update = 0; update < 4 && Player_Active(); ++update)
            MikMod_Update();
        Player_Stop();
        Player_Free(music);
    }
#else
    // The mixer hands a file that starts as MIDI does to fluidsynth, which builds a whole
    // synthesiser for it (a second an input) and keeps a copy of the file for good. Our
    // music is a module: those are left out.
    if (size >= 4 && memcmp(data, "MThd", 4) == 0)
        return 0;
    SDL_RWops* file = SDL_RWFromConstMem(data, int(size));
    Mix_Music* music = Mix_LoadMUS_RW(file);
    if (music) {
        Mix_PlayMusic(music, 0);
        Mix_FreeMusic(music);
    }
    SDL_RWclose(file);
#endif
    return 0;
}
