// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The test programs' environment, the same under ctest and when started by hand.
#include <stdlib.h>

namespace {
// SDL on its dummy drivers: no test opens a window or takes the sound device. The programs
// the tests start get their own settings (support/program.cpp).
[[maybe_unused]] const bool dummyDrivers = setenv("SDL_VIDEODRIVER", "dummy", 1) == 0
                                           && setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;
}

// The sanitizer build's settings (tests/CMakeLists.txt): the test program's defaults, and
// through the environment those of every program it starts (the intro, the tools).
// Settings given in the environment win over these.
#ifdef DEMO_ASAN_OPTIONS
extern "C" const char* __asan_default_options() { return DEMO_ASAN_OPTIONS; }
extern "C" const char* __lsan_default_options() { return DEMO_LSAN_OPTIONS; }
extern "C" const char* __ubsan_default_options() { return DEMO_UBSAN_OPTIONS; }

namespace {
[[maybe_unused]] const bool handedOn = setenv("ASAN_OPTIONS", DEMO_ASAN_OPTIONS, 0) == 0
                                       && setenv("LSAN_OPTIONS", DEMO_LSAN_OPTIONS, 0) == 0
                                       && setenv("UBSAN_OPTIONS", DEMO_UBSAN_OPTIONS, 0) == 0;
}
#endif
