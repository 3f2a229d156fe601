// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// What the handheld build's music unit offers beyond music.h: libmikmod's registrations and
// a second look at the module it loaded. The handheld build only.
#ifndef DEMO_MUSIC_HANDHELD_H
#define DEMO_MUSIC_HANDHELD_H

// Registers libmikmod's drivers and loaders once per process. A second registration links
// the library's loader list into a ring, and the next load never ends: everything in the
// process that starts libmikmod (the intro, the tests) registers through this.
void registerMikMod();

// Why the player must not be given this module that libmikmod loaded (mikmod.h's MODULE),
// or 0.
struct MODULE;
const char* loadedModuleProblem(const MODULE* module);

#endif
