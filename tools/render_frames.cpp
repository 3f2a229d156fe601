// Runs the intro off screen and writes chosen frames as PNG files, for looking at the
// landscape and the assets without a display:
//   render_frames DATA_FOLDER OUT_FOLDER FRAME...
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
#include "png.h"
#include "runtime.h"
#include "screen.h"

namespace fs = std::filesystem;

static bool writeScreen(const std::string& path)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(320 * 240 * 3);
    for (int y = 0; y < 240; ++y) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        for (int x = 0; x < 320; ++x) {
            const int red = row[x] >> 11, green = (row[x] >> 5) & 63, blue = row[x] & 31;
            rgb.push_back(uint8_t(red << 3 | red >> 2));
            rgb.push_back(uint8_t(green << 2 | green >> 4));
            rgb.push_back(uint8_t(blue << 3 | blue >> 2));
        }
    }
    return png::writeRgb(path, 320, 240, rgb);
}

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER OUT_FOLDER FRAME...\n", argv[0]);
        return 2;
    }
    const fs::path out = fs::absolute(argv[2]);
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
    for (long frame = 1; frame <= *wanted.rbegin(); ++frame) {
        if (!runFrame(*intro))
            break;
        if (wanted.count(frame)) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%05ld.png", frame);
            if (!writeScreen((out / name).string())) {
                std::fprintf(stderr, "cannot write %s\n", (out / name).c_str());
                return 1;
            }
        }
    }
    SDL_Quit();
    stopMusic();
    return 0;
}
