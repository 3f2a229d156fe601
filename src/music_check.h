// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Music files that the music library is known to mishandle, recognised before it sees them.
// A refused file is not loaded, and the intro runs in silence as for one the library refuses.
#ifndef DEMO_MUSIC_CHECK_H
#define DEMO_MUSIC_CHECK_H

#include <stddef.h>

// Why these bytes must not reach the library (a phrase), or 0 when nothing known is wrong.
const char* moduleProblem(const unsigned char* data, size_t size);

// The same for a file. A file that cannot be opened or read gives 0: the library is then
// left to fail on it in its own way.
const char* musicFileProblem(const char* path);

#endif
