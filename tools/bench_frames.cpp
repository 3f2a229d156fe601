// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Benchmark driver: runs the intro in-process on SDL's dummy drivers and measures its frames.
//   bench_frames_BUILD DATA_FOLDER profile WARMUP FRAMES STORM
//     Meant to run under callgrind --instr-atstart=no --collect-atstart=no. After WARMUP
//     frames it collects four parts, each written as its own dump:
//       "frames"     FRAMES frames of the intro (runFrame)
//       "mandatory"  for the same FRAMES frames, only the library calls a frame cannot do
//                    without: the sky fill, the 8216 tile fills with that frame's rectangles
//                    and colours, the screen's lock and unlock, the logo blit and the flip
//       "storm"      STORM frames, each with SDL's event queue filled up before it
//       "after"      FRAMES frames after the storm
//   bench_frames_BUILD DATA_FOLDER startup
//     Start-up and the first frame; under callgrind, the dump "first flip" holds all the
//     instructions from the process's start to the end of the first frame.
//   bench_frames_BUILD DATA_FOLDER timing FRAMES STORM
//     Wall clock: start-up to the end of the first frame, then FRAMES frames timed one by
//     one, then STORM frames with a full event queue and FRAMES frames after them.
// The handheld build is the one to time: the desktop build sleeps 20 ms after every flip.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>
#include <valgrind/callgrind.h>
#ifdef DEMO_HANDHELD
#include <mikmod.h>
#endif

#include "landscape.h"
#include "music.h"
#include "runtime.h"
#include "screen.h"

#ifdef DEMO_HANDHELD
// Linked with --wrap=MikMod_Init: the figures are taken without an audio device, so the
// player gets libmikmod's no-sound driver instead of probing the machine's sound systems.
extern "C" int __real_MikMod_Init(const CHAR* parameters);
extern "C" int __wrap_MikMod_Init(const CHAR* parameters)
{
    md_device = static_cast<UWORD>(MikMod_DriverFromAlias("nosound"));
    return __real_MikMod_Init(parameters);
}
#endif

namespace {

double nowSeconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The tile fills of one frame as the landscape rule states them, written out plainly here
// so that the replay does not lean on the code it is compared with.
struct Fill {
    SDL_Rect rect;
    Uint32 colour;
};

std::vector<Fill> tileFillsOf(const Intro& intro, FrameCounter frameCounter)
{
    const FrameTime time = frameTimeOf(frameCounter);
    const Uint8* map = static_cast<const Uint8*>(intro.heightMap->pixels);
    const int baseRow = intro.motion.pathRow[time.pathIndex];
    const int baseCol = intro.motion.pathCol[time.pathIndex];
    std::vector<Fill> fills;
    fills.reserve(8216);
    for (int r = 0; r < 100; ++r) {
        const int d = 298 - 2 * r;
        const int n = d / 3 + d / 12;
        const int row = (r + baseRow) % 300;
        for (int k = 0; k < n; ++k) {
            const int h = map[row * 300 + (k + baseCol) % 300];
            const int v = map[row * 300 + (k + baseCol + 20) % 300];
            Fill fill;
            fill.rect.x = Sint16(k * 600 / d + 74);
            fill.rect.y = Sint16(150 * (3 * r - h) / (d + 50) + 60);
            fill.rect.w = 7;
            fill.rect.h = 8;
            fill.colour = Uint32(packColour(v, v + 20, v + 80));
            fills.push_back(fill);
        }
    }
    return fills;
}

// The mandatory calls of one frame. SDL_FillRect clips its rectangle in place, so each
// fill gets a fresh copy, as the landscape's own tile rectangle is set anew for each tile.
__attribute__((noinline)) void replayMandatoryCalls(Intro& intro, const std::vector<Fill>& fills)
{
    SDL_FillRect(screen, &intro.skyRect, RGB2value(60, 80, 150));
    for (size_t i = 0; i < fills.size(); ++i) {
        SDL_Rect rect = fills[i].rect;
        SDL_FillRect(screen, &rect, fills[i].colour);
    }
    SDL_LockSurface(screen);
    SDL_UnlockSurface(screen);
    SDL_UpperBlit(intro.logo, &intro.logoRect, screen, &intro.logoPos);
    SDL_Flip(screen);
}

std::vector<Uint16> screenCopy()
{
    std::vector<Uint16> pixels(320 * 240);
    for (int y = 0; y < 240; ++y)
        std::memcpy(&pixels[y * 320], static_cast<const Uint8*>(screen->pixels) + y * screen->pitch, 640);
    return pixels;
}

void restoreScreen(const std::vector<Uint16>& pixels)
{
    for (int y = 0; y < 240; ++y)
        std::memcpy(static_cast<Uint8*>(screen->pixels) + y * screen->pitch, &pixels[y * 320], 640);
}

// The replayed fills must paint what the landscape pass paints, or the comparison is void.
bool replayPaintsTheLandscape(Intro& intro, FrameCounter frameCounter, const std::vector<Fill>& fills)
{
    const std::vector<Uint16> before = screenCopy();
    drawLandscape(intro.heightMap, intro.motion, frameTimeOf(frameCounter));
    const std::vector<Uint16> byLandscape = screenCopy();
    restoreScreen(before);
    for (size_t i = 0; i < fills.size(); ++i) {
        SDL_Rect rect = fills[i].rect;
        SDL_FillRect(screen, &rect, fills[i].colour);
    }
    const bool same = screenCopy() == byLandscape;
    restoreScreen(before);
    return same;
}

// Fills SDL's queue with mouse motions until it takes no more; returns how many it took.
int fillEventQueue()
{
    int pushed = 0;
    for (;;) {
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = SDL_MOUSEMOTION;
        if (SDL_PushEvent(&event) != 0)
            return pushed;
        ++pushed;
    }
}

int waitingEvents()
{
    SDL_Event events[256];
    return SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

bool frame(Intro& intro)
{
    if (runFrame(intro))
        return true;
    std::fprintf(stderr, "bench_frames: the intro quit unexpectedly\n");
    std::exit(1);
}

int profile(Intro& intro, int warmup, int frames, int storm)
{
    for (int i = 0; i < warmup; ++i)
        frame(intro);
    CALLGRIND_START_INSTRUMENTATION;

    const FrameCounter first = intro.frameCounter + 2;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < frames; ++i)
        frame(intro);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("frames");

    int checked = 0;
    for (int i = 0; i < frames; ++i) {
        const FrameCounter counter = first + 2 * i;
        const std::vector<Fill> fills = tileFillsOf(intro, counter);
        if (fills.size() != 8216) {
            std::fprintf(stderr, "bench_frames: %zu tile fills, not 8216\n", fills.size());
            return 1;
        }
        if (i % 10 == 0) {
            if (!replayPaintsTheLandscape(intro, counter, fills)) {
                std::fprintf(stderr, "bench_frames: the replayed fills differ from the landscape at counter %lld\n",
                             static_cast<long long>(counter));
                return 1;
            }
            ++checked;
        }
        CALLGRIND_TOGGLE_COLLECT;
        replayMandatoryCalls(intro, fills);
        CALLGRIND_TOGGLE_COLLECT;
    }
    CALLGRIND_DUMP_STATS_AT("mandatory");

    long events = 0;
    for (int i = 0; i < storm; ++i) {
        events += fillEventQueue();
        CALLGRIND_TOGGLE_COLLECT;
        frame(intro);
        CALLGRIND_TOGGLE_COLLECT;
        if (waitingEvents() != 0) {
            std::fprintf(stderr, "bench_frames: events left waiting after a storm frame\n");
            return 1;
        }
    }
    CALLGRIND_DUMP_STATS_AT("storm");

    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < frames; ++i)
        frame(intro);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("after");

    std::printf("frames %d\nstorm_frames %d\nstorm_events %ld\nreplay_checked %d\n", frames, storm, events, checked);
    return 0;
}

// Wall clock and this thread's CPU time of each frame: other load on the machine stretches
// the first, hardly the second.
struct Clocks {
    double wall, cpu;
    static Clocks now()
    {
        timespec cpuTime;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuTime);
        const Clocks clocks = {nowSeconds(), double(cpuTime.tv_sec) + double(cpuTime.tv_nsec) * 1e-9};
        return clocks;
    }
};

struct Times {
    std::vector<double> wall, cpu;
    void add(const Clocks& start)
    {
        const Clocks end = Clocks::now();
        wall.push_back(end.wall - start.wall);
        cpu.push_back(end.cpu - start.cpu);
    }
    static double total(const std::vector<double>& seconds)
    {
        double sum = 0;
        for (double s : seconds)
            sum += s;
        return sum;
    }
    static double worst(const std::vector<double>& seconds) { return *std::max_element(seconds.begin(), seconds.end()); }
    static double median(std::vector<double> seconds)
    {
        std::sort(seconds.begin(), seconds.end());
        return seconds[seconds.size() / 2];
    }
    void print(const char* name) const
    {
        if (wall.empty())
            return;
        const double n = double(wall.size());
        std::printf("%s_frames %zu\n%s_fps %.1f\n%s_mean_ms %.4f\n%s_median_ms %.4f\n%s_worst_ms %.4f\n", name,
                    wall.size(), name, n / total(wall), name, 1000 * total(wall) / n, name, 1000 * median(wall), name,
                    1000 * worst(wall));
        std::printf("%s_cpu_fps %.1f\n%s_cpu_mean_ms %.4f\n%s_cpu_worst_ms %.4f\n", name, n / total(cpu), name,
                    1000 * total(cpu) / n, name, 1000 * worst(cpu));
    }
};

// The first frame ends with its flip (the handheld build does not pause after it).
void firstFrame(Intro& intro, double started)
{
    frame(intro);
    CALLGRIND_DUMP_STATS_AT("first flip");
    timespec cpu;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("startup_to_first_flip_ms %.3f\nstartup_to_first_flip_cpu_ms %.3f\n", 1000 * (nowSeconds() - started),
                1000 * (double(cpu.tv_sec) + double(cpu.tv_nsec) * 1e-9));
}

int timing(Intro& intro, double started, int frames, int storm)
{
    firstFrame(intro, started);

    Times steady, stormy, after;
    for (int i = 0; i < frames; ++i) {
        const Clocks start = Clocks::now();
        frame(intro);
        steady.add(start);
    }
    long events = 0;
    for (int i = 0; i < storm; ++i) {
        events += fillEventQueue();
        const Clocks start = Clocks::now();
        frame(intro);
        stormy.add(start);
    }
    for (int i = 0; i < frames; ++i) {
        const Clocks start = Clocks::now();
        frame(intro);
        after.add(start);
    }
    steady.print("steady");
    stormy.print("storm");
    after.print("after");
    std::printf("storm_events %ld\n", events);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const double started = nowSeconds();
    const std::string mode = argc > 2 ? argv[2] : "";
    if (!(mode == "profile" && argc == 6) && !(mode == "startup" && argc == 3) && !(mode == "timing" && argc == 5)) {
        std::fprintf(stderr,
                     "usage: %s DATA_FOLDER profile WARMUP FRAMES STORM\n"
                     "       %s DATA_FOLDER startup\n"
                     "       %s DATA_FOLDER timing FRAMES STORM\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::unique_ptr<Intro> intro(new Intro());
    startIntro(*intro);
    int status = 0;
    if (mode == "profile")
        status = profile(*intro, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    else if (mode == "startup")
        firstFrame(*intro, started);
    else
        status = timing(*intro, started, std::atoi(argv[3]), std::atoi(argv[4]));
    SDL_Quit();
    stopMusic();
    return status;
}
