// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Music on the handheld: libmikmod, pumped by the frame loop itself.
#include "music.h"

#include <mikmod.h>
#include <stdio.h>

#include "music_check.h"
#include "music_handheld.h"

static MODULE* music = 0;

// The end-of-song mark some loaders leave in the order list, which the player stops at.
static const UWORD endOfSong = 0xFFFF;

// Several of libmikmod's loaders keep orders that name patterns the module does not have,
// and the player reads its pattern tables at every order it reaches.
const char* loadedModuleProblem(const MODULE* module)
{
    static char reason[96];
    for (int i = 0; i < module->numpos; ++i)
        if (module->positions[i] >= module->numpat && module->positions[i] != endOfSong) {
            snprintf(reason, sizeof reason, "its order %d names pattern %d of its %d", i, module->positions[i],
                     module->numpat);
            return reason;
        }
    return 0;
}

void registerMikMod()
{
    static bool registered = false;
    if (registered)
        return;
    MikMod_RegisterAllDrivers();
    MikMod_RegisterAllLoaders();
    registered = true;
}

// Without a sound device MikMod_Init fails and leaves the library with no driver, on
// which loading a module crashes: the intro then runs in silence with no module, as it
// does for a file the library is known to mishandle.
void startMusic()
{
    registerMikMod();
    md_mode |= DMODE_SOFT_MUSIC;
    if (MikMod_Init("") != 0 || musicFileProblem("music.dat"))
        return;
    music = Player_Load("music.dat", 64, 0);
    if (music && loadedModuleProblem(music)) {
        Player_Free(music);
        music = 0;
    }
    if (music)
        Player_Start(music);
}

// Once the module has passed its end the player is inactive and no call is made.
void updateMusic()
{
    if (Player_Active())
        MikMod_Update();
}

void stopMusic()
{
    Player_Free(music);
    MikMod_Exit();
}
