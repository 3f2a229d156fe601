// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
/* Preloaded into demo-desktop by web.py beside it: each frame's work, from the end of
   one pause (the program's SDL_Delay) to the start of the next, summed, and when the frames
   ended, as the web page counts them for demo-web, from the 50th frame on; and the start, to
   the end of the first SDL_Flip from the launch (DEMO_LAUNCHED_NS, CLOCK_MONOTONIC, taken by
   the launcher) and from this library's constructor (the libraries loaded, main not yet
   begun). After DEMO_FRAMES frames it queues an Escape key press. At the end it writes
   "frames first_ns last_ns work_ns launch_ns loaded_ns" (the frames measured, the end of the
   first and of the last, their work, the two starts) to DEMO_FRAME_TIMES.
   The test probe would quit and time the frames too, but preloaded it stands in each of the
   frame's 8216 fills, and with its report hashes them: its cost would be the frame's work. */
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define MEASURED_FROM 50

static long long frames, first, last, work, pauseEnded, started, firstFlip;
static pthread_t program;  /* the thread the library is loaded on: the program's */

static long long now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* The program's pause after each frame; SDL's audio thread waits with it too. */
void SDL_Delay(Uint32 ms)
{
    static void (*real)(Uint32);
    if (!real)
        real = (void (*)(Uint32))dlsym(RTLD_NEXT, "SDL_Delay");
    if (!pthread_equal(pthread_self(), program)) {
        real(ms);
        return;
    }
    long long t = now();
    if (++frames == MEASURED_FROM)
        first = t;
    else if (frames > MEASURED_FROM)
        work += t - pauseEnded;
    last = t;
    const char* limit = getenv("DEMO_FRAMES");
    if (limit && frames == atoll(limit)) {
        SDL_Event escape;
        SDL_memset(&escape, 0, sizeof escape);
        escape.type = SDL_KEYDOWN;
        escape.key.state = SDL_PRESSED;
        escape.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&escape);
    }
    real(ms);
    pauseEnded = now();
}

int SDL_Flip(SDL_Surface* surface)
{
    static int (*real)(SDL_Surface*);
    if (!real)
        real = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    const int result = real(surface);
    if (!firstFlip)
        firstFlip = now();
    return result;
}

__attribute__((constructor)) static void loaded(void)
{
    program = pthread_self();
    started = now();
}

__attribute__((destructor)) static void report(void)
{
    const char* path = getenv("DEMO_FRAME_TIMES");
    FILE* out = path && frames > MEASURED_FROM ? fopen(path, "w") : NULL;
    if (out) {
        const char* launched = getenv("DEMO_LAUNCHED_NS");
        fprintf(out, "%lld %lld %lld %lld %lld %lld\n", frames - MEASURED_FROM, first, last, work,
                launched ? firstFlip - atoll(launched) : 0, firstFlip - started);
        fclose(out);
    }
}
