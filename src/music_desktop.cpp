// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Music on the desktop: SDL_mixer plays the module by itself, once.
#include "music.h"

#include <SDL_mixer.h>

#include "music_check.h"

static Mix_Music* music = 0;

// The mixer plays modules through libmikmod too: a file that fails our check is not
// loaded, and Mix_PlayMusic then plays nothing.
void startMusic()
{
    Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024);
    if (!musicFileProblem("music.dat"))
        music = Mix_LoadMUS("music.dat");
    Mix_PlayMusic(music, 0);
}

// The mixer plays in the background; the frame loop has nothing to do.
void updateMusic()
{
}

void stopMusic()
{
    Mix_HaltMusic();
}
