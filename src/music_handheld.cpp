// Music on the handheld: libmikmod, pumped by the frame loop itself.
#include "music.h"

#include <mikmod.h>

static MODULE* music = 0;

// MikMod_Init failing (no sound device) is not fatal: the player then runs silently.
void startMusic()
{
    MikMod_RegisterAllDrivers();
    MikMod_RegisterAllLoaders();
    md_mode |= DMODE_SOFT_MUSIC;
    MikMod_Init("");
    music = Player_Load("music.dat", 64, 0);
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
