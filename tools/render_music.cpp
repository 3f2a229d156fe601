// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Renders the soundtrack as demo-desktop plays it, for scripts/capture.sh:
//   render_music DATA_FOLDER OUT_FILE
// The program's own startMusic (SDL_mixer at 22050 Hz, 16-bit stereo, chunks of 1024
// samples, the module played once) runs on SDL's disk audio driver with no delay, so
// faster than real time. The mixer's output is taken from its post-mix hook, from the
// first chunk that holds music to the last one the music reached, and written as raw
// signed 16-bit little-endian stereo. Sample 0 is the moment the music starts, which in
// the program is just before its first frame.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include "music.h"

namespace {

// Longer than any pass we mean to play: a module that never ends is refused.
const long longestBytes = 30L * 60 * 22050 * 4;

FILE* out = 0;
long written = 0;
bool writeFailed = false;
// Set on the mixer's thread only; the main thread polls them.
volatile bool started = false, ended = false, done = false;

// The mixer calls this at the start of the chunk after the one in which the module ran
// out, before it mixes anything into it.
void musicEnded()
{
    ended = true;
}

// Runs on the mixer's thread with the audio locked, after the music has been mixed into
// the chunk.
void takeChunk(void*, Uint8* stream, int length)
{
    if (done)
        return;
    if (ended || written >= longestBytes) {
        done = true;
        return;
    }
    if (!started && !Mix_PlayingMusic())
        return;
    started = true;
    if (std::fwrite(stream, 1, size_t(length), out) != size_t(length))
        writeFailed = true;
    written += length;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER OUT_FILE\n", argv[0]);
        return 2;
    }
    out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);

    Mix_SetPostMix(takeChunk, 0);
    Mix_HookMusicFinished(musicEnded);
    // SDL's disk driver announces itself on standard error, which is no news here.
    const int errors = dup(2), quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 2);
    startMusic();
    dup2(errors, 2);
    close(quiet);
    close(errors);
    // Loading happens before the music starts; a file the mixer cannot play never starts.
    for (int waited = 0; !started && !ended && waited < 5000; waited += 5)
        SDL_Delay(5);
    const bool played = started || ended;
    while (played && !done)
        SDL_Delay(5);
    SDL_LockAudio();
    done = true;
    SDL_UnlockAudio();
    stopMusic();
    Mix_CloseAudio();
    SDL_Quit();

    const bool closed = std::fclose(out) == 0;
    if (!played) {
        std::fprintf(stderr, "render_music: %s/music.dat: SDL_mixer plays no music from it\n", argv[1]);
        return 1;
    }
    if (written >= longestBytes) {
        std::fprintf(stderr, "render_music: %s/music.dat: still playing after %ld minutes\n", argv[1],
                     longestBytes / (22050L * 4 * 60));
        return 1;
    }
    if (writeFailed || !closed) {
        std::fprintf(stderr, "render_music: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
