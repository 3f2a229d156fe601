// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Runs the intro off screen and writes chosen frames as PNG files, for looking at the
// landscape and the assets without a display:
//   render_frames DATA_FOLDER OUT_FOLDER FRAME...
// or streams frames 1 to LAST as raw 320 x 240 RGB24 to standard output, for a video
// encoder (scripts/capture.sh):
//   render_frames DATA_FOLDER - LAST
// Frame 1 is the first frame drawn. The handheld core is used because it has no frame pause.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include "music.h"
#include "formats/png.h"
#include "runtime.h"
#include "screen.h"

namespace fs = std::filesystem;

// Nothing in the picture depends on the music, and a renderer must neither sound nor wait
// for a sound device: these stand in for the handheld's libmikmod side, which the linker
// then leaves out of the program. scripts/capture.sh renders the sound on its own.
void startMusic() {}
void updateMusic() {}
void stopMusic() {}

// The screen's 5-6-5 pixels widened to 8 bits a channel, the top bits repeated below.
static void screenToRgb(std::vector<uint8_t>& rgb)
{
    rgb.clear();
    for (int y = 0; y < 240; ++y) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        for (int x = 0; x < 320; ++x) {
            const int red = row[x] >> 11, green = (row[x] >> 5) & 63, blue = row[x] & 31;
            rgb.push_back(uint8_t(red << 3 | red >> 2));
            rgb.push_back(uint8_t(green << 2 | green >> 4));
            rgb.push_back(uint8_t(blue << 3 | blue >> 2));
        }
    }
}

static int streamFrames(Intro& intro, long last)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(320 * 240 * 3);
    for (long frame = 1; frame <= last; ++frame) {
        if (!runFrame(intro))
            break;
        screenToRgb(rgb);
        if (std::fwrite(rgb.data(), 1, rgb.size(), stdout) != rgb.size()) {
            std::fprintf(stderr, "render_frames: cannot write frame %ld to standard output\n", frame);
            return 1;
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER OUT_FOLDER FRAME...\n"
                             "       %s DATA_FOLDER - LAST    (frames 1 to LAST, raw RGB24 to standard output)\n",
                     argv[0], argv[0]);
        return 2;
    }
    const bool streaming = std::string(argv[2]) == "-";
    const fs::path out = streaming ? fs::path() : fs::absolute(argv[2]);
    if (!streaming)
        fs::create_directories(out);
    std::set<long> wanted;
    for (int i = 3; i < argc; ++i) {
        const long frame = std::strtol(argv[i], nullptr, 10);
        if (frame < 1) {
            std::fprintf(stderr, "frame numbers start at 1: %s\n", argv[i]);
            return 2;
        }
        wanted.insert(frame);
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::unique_ptr<Intro> intro(new Intro());
    startIntro(*intro);
    if (streaming) {
        const int status = streamFrames(*intro, *wanted.rbegin());
        SDL_Quit();
        return status;
    }
    std::vector<uint8_t> rgb;
    rgb.reserve(320 * 240 * 3);
    for (long frame = 1; frame <= *wanted.rbegin(); ++frame) {
        if (!runFrame(*intro))
            break;
        if (wanted.count(frame)) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%05ld.png", frame);
            screenToRgb(rgb);
            if (!png::writeRgb((out / name).string(), 320, 240, rgb)) {
                std::fprintf(stderr, "cannot write %s\n", (out / name).c_str());
                return 1;
            }
        }
    }
    SDL_Quit();
    return 0;
}
