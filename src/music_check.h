// The checks music.dat must pass before the music library sees it. libmikmod trusts the
// file in places: a module that fails here is not loaded and the intro runs in silence.
#ifndef DEMO_MUSIC_CHECK_H
#define DEMO_MUSIC_CHECK_H

#include <stddef.h>

// Why these bytes are not a module the intro plays (a sentence), or 0 when they are one.
const char* moduleProblem(const unsigned char* data, size_t size);

// The same for a file; also says so when the file cannot be read.
const char* musicFileProblem(const char* path);

#endif
