// Music on the handheld: libmikmod, pumped by the frame loop itself.
#include "music.h"

#include <mikmod.h>

#include "music_check.h"

static MODULE* music = 0;

// Without a sound device MikMod_Init fails and leaves the library with no driver, on
// which loading a module crashes: the intro then runs in silence with no module, as it
// does for a file the library is known to mishandle.
void startMusic()
{
    MikMod_RegisterAllDrivers();
    MikMod_RegisterAllLoaders();
    md_mode |= DMODE_SOFT_MUSIC;
    if (MikMod_Init("") != 0 || musicFileProblem("music.dat"))
        return;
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
