// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The desktop's sound in program runs: SDL's audio drivers, under SDL_mixer.
#include "support/audio.h"

AudioWriter audioWriter(const TempFolder& folder)
{
    return {{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", folder.file("out.raw")}}, folder.file("out.raw")};
}

Environment missingSoundDevice()
{
    return {{"SDL_AUDIODRIVER", "nonexistent"}};
}
