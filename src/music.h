// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Background music: libmikmod driven by the frame loop on the handheld, SDL_mixer on its
// own on the desktop. Every failure leaves the intro running in silence.
#ifndef DEMO_MUSIC_H
#define DEMO_MUSIC_H

void startMusic();    // loads and starts "music.dat"
void updateMusic();   // first step of every frame
void stopMusic();     // after SDL_Quit

#endif
