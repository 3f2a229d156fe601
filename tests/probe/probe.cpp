// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// A test probe for the real programs. Preloaded (LD_PRELOAD) into a dynamically linked
// program it sits between the program and its libraries; linked into a static program
// (compiled with DEMO_PROBE_WRAP, linked with -Wl,--wrap=SDL_Flip,--wrap=SDL_PollEvent)
// it does the frame work only. Driven by the environment:
//   DEMO_PROBE_DIR          folder for screen dumps
//   DEMO_PROBE_DUMP_FRAMES  comma-separated frame numbers (1 = first flip) to dump as
//                           frame-NNNNN.raw: 320 x 240 little-endian 16-bit words, rows packed
//   DEMO_PROBE_QUIT_AFTER   after this many flips, an Escape key-down is queued
//   DEMO_PROBE_HOLD_AFTER   later flips are not passed on: the screen keeps showing this
//                           flip's frame while the program runs on
//   DEMO_PROBE_NO_DELAY     (preload only) the program's SDL_Delay returns at once: frames
//                           follow each other as fast as they are drawn
//   DEMO_PROBE_EVENTS       events queued before the poll of a frame: "frame:kind[:value],..."
//                           kinds keydown, keyup, joydown, joyup, quit, mouse, and storm:
//                           value mouse motions (0: until SDL's queue is full)
//   DEMO_PROBE_TRACE        (preload only) file receiving one line per library call
//   DEMO_PROBE_REPORT       file receiving a line at the first flip and at every
//                           DEMO_PROBE_REPORT_EVERY-th flip: the flip, the monotonic clock and
//                           the process's CPU time in ns, resident memory (all, and anonymous
//                           only: no code or file pages) and peak resident memory in kB; and,
//                           preloaded only (linked in, the probe does not see the fills), how
//                           many frames so far filled other tiles than the frame
//                           7500 before them (the landscape's path repeats every 7500 frames),
//                           and a hash of the frame's fills (rectangles as passed, colours)
//   DEMO_PROBE_MIX_SAMPLES  (linked in only) libmikmod's no-sound driver mixes this many
//                           samples at each update instead of its fixed 32768 bytes: the
//                           benchmark's stand-in for the sound device a frame would feed
//   DEMO_PROBE_MIX_FILE     (with DEMO_PROBE_MIX_SAMPLES) file receiving what it mixes
//   DEMO_PROBE_MIKMOD_DRIVER (preload only) forces libmikmod's driver by its alias ("nosound",
//                           "wav", ...) instead of its automatic choice
//   DEMO_PROBE_MIKMOD_PARAMS with DEMO_PROBE_MIKMOD_DRIVER: the driver's parameters in place
//                           of the program's
// Linked in, it uses only the C library and no clock_gettime (DEMO_PROBE_OLD_KERNEL: the
// report's times come from gettimeofday and getrusage), since the console's program has no
// C++ library and its kernel predates that call.
#include <SDL.h>

#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#ifdef DEMO_PROBE_OLD_KERNEL
#include <sys/resource.h>
#include <sys/time.h>
#endif

#ifndef DEMO_PROBE_WRAP
#include <dlfcn.h>
#include <pthread.h>
#endif

namespace {

struct ProbeEvent {
    int frame;
    char kind[16];
    int value;
};

struct Probe {
    int flips = 0;
    int fillsThisFrame = 0;
    int quitAfter = -1;
    int holdAfter = -1;
    bool noDelay = false;
    bool quitQueued = false;
    int eventsQueuedForFrame = -1;
    static const int maxDumps = 256;
    int dumpFrames[maxDumps];
    int dumpCount = 0;
    static const int maxEvents = 1024;
    ProbeEvent events[maxEvents];
    int eventCount = 0;
    const char* dumpDir = nullptr;
    FILE* trace = nullptr;
    FILE* report = nullptr;
    int reportEvery = 0;
    // FNV-1a of this frame's fills, and of each frame of the last path cycle.
    uint64_t fillHash = 14695981039346656037ull;
    uint64_t* cycleHashes = nullptr;
    long periodMismatches = 0;

    Probe()
    {
        dumpDir = getenv("DEMO_PROBE_DIR");
        if (const char* frames = getenv("DEMO_PROBE_DUMP_FRAMES"))
            for (const char* p = frames; *p && dumpCount < maxDumps;) {
                dumpFrames[dumpCount++] = atoi(p);
                p += strcspn(p, ",");
                p += *p == ',';
            }
        if (const char* quit = getenv("DEMO_PROBE_QUIT_AFTER"))
            quitAfter = atoi(quit);
        if (const char* hold = getenv("DEMO_PROBE_HOLD_AFTER"))
            holdAfter = atoi(hold);
        noDelay = getenv("DEMO_PROBE_NO_DELAY") != nullptr;
        if (const char* list = getenv("DEMO_PROBE_EVENTS"))
            parseEvents(list);
#ifndef DEMO_PROBE_WRAP
        if (const char* path = getenv("DEMO_PROBE_TRACE"))
            trace = fopen(path, "w");
#endif
        if (const char* path = getenv("DEMO_PROBE_REPORT")) {
            report = fopen(path, "w");
            cycleHashes = static_cast<uint64_t*>(calloc(pathCycle, sizeof *cycleHashes));
        }
        if (const char* every = getenv("DEMO_PROBE_REPORT_EVERY"))
            reportEvery = atoi(every);
    }

    static const int pathCycle = 7500;

    void hashFill(const SDL_Rect* rect, Uint32 colour)
    {
        const int values[5] = {rect ? rect->x : -1, rect ? rect->y : -1, rect ? rect->w : -1, rect ? rect->h : -1,
                               int(colour)};
        for (int v : values)
            for (int byte = 0; byte < 4; ++byte)
                fillHash = (fillHash ^ ((unsigned(v) >> (8 * byte)) & 0xFF)) * 1099511628211ull;
    }

    // At each flip; reads /proc without allocating, so the figures are the program's own.
    void reportFrame()
    {
        if (!report)
            return;
        const uint64_t frameHash = fillHash;
        fillHash = 14695981039346656037ull;
        uint64_t& previous = cycleHashes[flips % pathCycle];
        periodMismatches += flips > pathCycle && previous != frameHash;
        previous = frameHash;
        if (flips != 1 && (reportEvery <= 0 || flips % reportEvery != 0))
            return;
        long long nowNs, cpuNs;
#ifdef DEMO_PROBE_OLD_KERNEL
        timeval wall;
        gettimeofday(&wall, nullptr);
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        nowNs = wall.tv_sec * 1000000000LL + wall.tv_usec * 1000LL;
        cpuNs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
#else
        timespec now, cpu;
        clock_gettime(CLOCK_MONOTONIC, &now);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        nowNs = now.tv_sec * 1000000000LL + now.tv_nsec;
        cpuNs = cpu.tv_sec * 1000000000LL + cpu.tv_nsec;
#endif
        long rss = -1, anon = -1, hwm = -1;
        char status[4096];
        const int fd = open("/proc/self/status", O_RDONLY);
        if (fd >= 0) {
            const ssize_t n = read(fd, status, sizeof status - 1);
            close(fd);
            status[n > 0 ? n : 0] = 0;
            if (const char* line = strstr(status, "VmRSS:"))
                rss = atol(line + 6);
            if (const char* line = strstr(status, "VmHWM:"))
                hwm = atol(line + 6);
            if (const char* line = strstr(status, "RssAnon:"))
                anon = atol(line + 8);
        }
        fprintf(report, "flip=%d monotonic_ns=%lld cpu_ns=%lld rss_kb=%ld rss_anon_kb=%ld hwm_kb=%ld", flips, nowNs,
                cpuNs, rss, anon, hwm);
#ifndef DEMO_PROBE_WRAP
        fprintf(report, " period_mismatches=%ld fill_hash=%llu", periodMismatches, (unsigned long long)frameHash);
#endif
        fputc('\n', report);
        fflush(report);
    }

    // Items "frame:kind[:value]", comma-separated.
    void parseEvents(const char* list)
    {
        for (const char* item = list; *item && eventCount < maxEvents;) {
            const size_t length = strcspn(item, ",");
            ProbeEvent& event = events[eventCount++];
            event.frame = atoi(item);
            const size_t first = strcspn(item, ":");
            const char* kind = item + (first < length ? first + 1 : length);
            const size_t kindLength = strcspn(kind, ":,");
            snprintf(event.kind, sizeof event.kind, "%.*s", int(kindLength), kind);
            event.value = kind[kindLength] == ':' ? atoi(kind + kindLength + 1) : 0;
            item += length;
            item += *item == ',';
        }
    }

    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void dump(SDL_Surface* surface)
    {
        bool wanted = false;
        for (int i = 0; i < dumpCount; ++i)
            wanted |= dumpFrames[i] == flips;
        if (!wanted || !dumpDir || !*dumpDir)
            return;
        char path[4096];
        snprintf(path, sizeof path, "%s/frame-%05d.raw", dumpDir, flips);
        FILE* out = fopen(path, "wb");
        if (!out)
            return;
        for (int y = 0; y < 240; ++y) {
            const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < 320; ++x) {
                const unsigned char bytes[2] = {static_cast<unsigned char>(row[x] & 0xFF), static_cast<unsigned char>(row[x] >> 8)};
                fwrite(bytes, 1, 2, out);
            }
        }
        fclose(out);
    }

    // Events for frame n are queued before that frame's first poll.
    void queueEvents()
    {
        const int frame = flips + 1;
        if (quitAfter >= 0 && flips >= quitAfter && !quitQueued) {
            quitQueued = true;
            push(SDL_KEYDOWN, SDLK_ESCAPE);
        }
        if (eventsQueuedForFrame == frame)
            return;
        eventsQueuedForFrame = frame;
        for (int i = 0; i < eventCount; ++i) {
            const ProbeEvent& e = events[i];
            if (e.frame != frame)
                continue;
            if (!strcmp(e.kind, "keydown")) push(SDL_KEYDOWN, e.value);
            else if (!strcmp(e.kind, "keyup")) push(SDL_KEYUP, e.value);
            else if (!strcmp(e.kind, "joydown")) push(SDL_JOYBUTTONDOWN, e.value);
            else if (!strcmp(e.kind, "joyup")) push(SDL_JOYBUTTONUP, e.value);
            else if (!strcmp(e.kind, "quit")) push(SDL_QUIT, 0);
            else if (!strcmp(e.kind, "mouse")) push(SDL_MOUSEMOTION, 0);
            else if (!strcmp(e.kind, "storm"))
                for (int i = 0; e.value == 0 || i < e.value; ++i)
                    if (push(SDL_MOUSEMOTION, 0) != 0)
                        break;
        }
    }

    static int push(Uint8 type, int value)
    {
        SDL_Event event;
        memset(&event, 0, sizeof event);
        event.type = type;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = static_cast<SDLKey>(value);
        } else if (type == SDL_JOYBUTTONDOWN || type == SDL_JOYBUTTONUP) {
            event.jbutton.which = 0;
            event.jbutton.button = static_cast<Uint8>(value);
            event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        return SDL_PushEvent(&event);
    }
};

Probe& probe()
{
    static Probe instance;
    return instance;
}

// Calls that a library makes into itself, and calls from the libraries' own threads
// (audio), are not the program's: only the outermost probed call of a nest on the
// program's thread counts. Linked in, only the program's own calls are wrapped.
#ifdef DEMO_PROBE_WRAP
int depth = 0;
bool onLibraryThread() { return false; }
#else
thread_local int depth = 0;
pthread_t programThread = pthread_self();  // the probe is loaded on the program's thread
bool onLibraryThread() { return !pthread_equal(pthread_self(), programThread); }
#endif
struct Nest {
    Nest() { ++depth; }
    ~Nest() { --depth; }
    bool outermost() const { return depth == 1 && !onLibraryThread(); }
};

void Probe::log(const char* format, ...)
{
    if (!trace || depth != 1 || onLibraryThread())
        return;
    va_list args;
    va_start(args, format);
    vfprintf(trace, format, args);
    va_end(args);
    fputc('\n', trace);
    fflush(trace);
}

}  // namespace

#ifdef DEMO_PROBE_WRAP
#define PROBE(ret, name, params) extern "C" ret __real_##name params; extern "C" ret __wrap_##name params
#define REAL(name) __real_##name
#else
#define PROBE(ret, name, params) extern "C" ret name params
// Looked up once per call site: a lookup on every call would cost more than the fills.
#define REAL(name) ([] { \
    static const auto real = reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)); \
    return real; \
}())
#endif

PROBE(int, SDL_Flip, (SDL_Surface* surface))
{
    Nest nest;
    Probe& p = probe();
    if (!nest.outermost())
        return REAL(SDL_Flip)(surface);
    ++p.flips;
    p.log("SDL_Flip frame=%d fills=%d", p.flips, p.fillsThisFrame);
    p.fillsThisFrame = 0;
    p.dump(surface);
    p.reportFrame();
    if (p.holdAfter >= 0 && p.flips > p.holdAfter)
        return 0;
    return REAL(SDL_Flip)(surface);
}

PROBE(int, SDL_PollEvent, (SDL_Event* event))
{
    Nest nest;
    Probe& p = probe();
    if (nest.outermost())
        p.queueEvents();
    const int result = REAL(SDL_PollEvent)(event);
    if (result)
        p.log("SDL_PollEvent type=%d", event->type);
    else
        p.log("SDL_PollEvent none");
    return result;
}

#ifdef DEMO_PROBE_WRAP

// The linked-in programs have libmikmod built in. Its no-sound driver, which it takes where
// there is no OSS device, mixes 32768 bytes at every update whatever the time between
// them; a device's driver mixes what the device has played since the last update. With
// DEMO_PROBE_MIX_SAMPLES the no-sound driver's update mixes that many samples instead.
extern "C" {
// The head of mikmod.h's MDRIVER, up to the update: its callbacks differ only in type.
struct MikModDriverHead {
    void* next;
    const char* name;
    const char* version;
    unsigned char hardVoiceLimit, softVoiceLimit;
    const char* alias;
    const char* commandLineHelp;
    void (*commandLineToPlayStop[12])();  // CommandLine .. PlayStop
    void (*update)();
};
extern MikModDriverHead drv_nos;
extern unsigned short md_mode;
void VC_PlayStop(void);
unsigned int VC_WriteBytes(signed char* buffer, unsigned int bytes);  // ULONG: 32 bits
void demo_probe_mix_update(void);
}

namespace {
unsigned mixSamples;
signed char* mixBuffer;
FILE* mixFile;
}

// Not the probe's work but the sound driver's: the benchmark counts it as the music's.
extern "C" void demo_probe_mix_update(void)
{
    const unsigned mode = md_mode;  // DMODE_FLOAT 0x20, DMODE_16BITS 0x01, DMODE_STEREO 0x02
    const unsigned bytes = VC_WriteBytes(mixBuffer, mixSamples * (mode & 0x20 ? 4 : mode & 0x01 ? 2 : 1) *
                                                        (mode & 0x02 ? 2 : 1));
    if (mixFile) {  // flushed each time: the run ends in execl, which keeps no buffer
        fwrite(mixBuffer, 1, bytes, mixFile);
        fflush(mixFile);
    }
}

__attribute__((constructor)) static void replaceNoSoundUpdate()
{
    const char* samples = getenv("DEMO_PROBE_MIX_SAMPLES");
    if (!samples)
        return;
    if (strcmp(drv_nos.alias, "nosound") != 0 || drv_nos.commandLineToPlayStop[11] != &VC_PlayStop) {
        fputs("probe: libmikmod's no-sound driver is not laid out as expected\n", stderr);
        abort();
    }
    mixSamples = static_cast<unsigned>(atoi(samples));
    mixBuffer = static_cast<signed char*>(malloc(mixSamples * 8 + 1));  // float stereo at most
    if (const char* path = getenv("DEMO_PROBE_MIX_FILE"))
        mixFile = fopen(path, "wb");
    drv_nos.update = demo_probe_mix_update;
}

#else

// The call trace: every library call the programs make, in order.

PROBE(int, SDL_Init, (Uint32 flags))
{
    Nest nest;
    probe().log("SDL_Init 0x%x", flags);
    return REAL(SDL_Init)(flags);
}

PROBE(int, SDL_ShowCursor, (int toggle))
{
    Nest nest;
    probe().log("SDL_ShowCursor %d", toggle);
    return REAL(SDL_ShowCursor)(toggle);
}

PROBE(SDL_Joystick*, SDL_JoystickOpen, (int index))
{
    Nest nest;
    probe().log("SDL_JoystickOpen %d", index);
    return REAL(SDL_JoystickOpen)(index);
}

PROBE(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode))
{
    Nest nest;
    probe().log("SDL_RWFromFile %s %s", file, mode);
    return REAL(SDL_RWFromFile)(file, mode);
}

PROBE(SDL_Surface*, SDL_LoadBMP_RW, (SDL_RWops* src, int freesrc))
{
    Nest nest;
    SDL_Surface* surface = REAL(SDL_LoadBMP_RW)(src, freesrc);
    probe().log("SDL_LoadBMP_RW %d -> %s", freesrc, surface ? "surface" : "null");
    return surface;
}

PROBE(SDL_Surface*, SDL_SetVideoMode, (int width, int height, int bpp, Uint32 flags))
{
    Nest nest;
    probe().log("SDL_SetVideoMode %d %d %d 0x%x", width, height, bpp, flags);
    return REAL(SDL_SetVideoMode)(width, height, bpp, flags);
}

PROBE(int, SDL_SetColorKey, (SDL_Surface* surface, Uint32 flag, Uint32 key))
{
    Nest nest;
    probe().log("SDL_SetColorKey 0x%x", flag);
    return REAL(SDL_SetColorKey)(surface, flag, key);
}

PROBE(int, SDL_FillRect, (SDL_Surface* dst, SDL_Rect* rect, Uint32 color))
{
    Nest nest;
    Probe& p = probe();
    if (nest.outermost() && p.report)
        p.hashFill(rect, color);
    if (nest.outermost() && p.fillsThisFrame++ == 0 && rect)
        p.log("SDL_FillRect %d %d %d %d 0x%x", rect->x, rect->y, rect->w, rect->h, color);
    return REAL(SDL_FillRect)(dst, rect, color);
}

PROBE(int, SDL_UpperBlit, (SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect))
{
    Nest nest;
    probe().log("SDL_UpperBlit %d %d %d %d to %d %d", srcrect->x, srcrect->y, srcrect->w, srcrect->h, dstrect->x, dstrect->y);
    return REAL(SDL_UpperBlit)(src, srcrect, dst, dstrect);
}

PROBE(void, SDL_Delay, (Uint32 ms))
{
    Nest nest;
    probe().log("SDL_Delay %u", ms);
    if (!(probe().noDelay && nest.outermost()))  // SDL's own threads still wait
        REAL(SDL_Delay)(ms);
}

PROBE(void, SDL_Quit, (void))
{
    Nest nest;
    probe().log("SDL_Quit");
    REAL(SDL_Quit)();
}

// The music libraries are declared here, not included: the probe links neither.
extern "C" {
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
void* Mix_LoadMUS(const char* file);
int Mix_PlayMusic(void* music, int loops);
int Mix_HaltMusic(void);
void MikMod_RegisterAllDrivers(void);
void MikMod_RegisterAllLoaders(void);
int MikMod_Init(const char* parameters);
void* Player_Load(const char* file, int maxchan, int curious);
void Player_Start(void* module);
int Player_Active(void);
void MikMod_Update(void);
void Player_Free(void* module);
void MikMod_Exit(void);
}

PROBE(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize))
{
    Nest nest;
    probe().log("Mix_OpenAudio %d 0x%x %d %d", frequency, format, channels, chunksize);
    return REAL(Mix_OpenAudio)(frequency, format, channels, chunksize);
}

PROBE(void*, Mix_LoadMUS, (const char* file))
{
    Nest nest;
    void* music = REAL(Mix_LoadMUS)(file);
    probe().log("Mix_LoadMUS %s -> %s", file, music ? "music" : "null");
    return music;
}

PROBE(int, Mix_PlayMusic, (void* music, int loops))
{
    Nest nest;
    probe().log("Mix_PlayMusic %s %d", music ? "music" : "null", loops);
    return REAL(Mix_PlayMusic)(music, loops);
}

PROBE(int, Mix_HaltMusic, (void))
{
    Nest nest;
    probe().log("Mix_HaltMusic");
    return REAL(Mix_HaltMusic)();
}

PROBE(void, MikMod_RegisterAllDrivers, (void))
{
    Nest nest;
    probe().log("MikMod_RegisterAllDrivers");
    REAL(MikMod_RegisterAllDrivers)();
}

PROBE(void, MikMod_RegisterAllLoaders, (void))
{
    Nest nest;
    probe().log("MikMod_RegisterAllLoaders");
    REAL(MikMod_RegisterAllLoaders)();
}

// Tests may force a driver (DEMO_PROBE_MIKMOD_DRIVER, an alias such as "nosound" or "wav")
// and its parameters (DEMO_PROBE_MIKMOD_PARAMS) instead of the automatic choice.
PROBE(int, MikMod_Init, (const char* parameters))
{
    Nest nest;
    const unsigned short* mode = static_cast<const unsigned short*>(dlsym(RTLD_DEFAULT, "md_mode"));
    probe().log("MikMod_Init \"%s\" md_mode=0x%x", parameters, mode ? *mode : 0);
    if (const char* alias = getenv("DEMO_PROBE_MIKMOD_DRIVER")) {
        auto fromAlias = reinterpret_cast<int (*)(const char*)>(dlsym(RTLD_DEFAULT, "MikMod_DriverFromAlias"));
        auto* device = static_cast<unsigned short*>(dlsym(RTLD_DEFAULT, "md_device"));
        if (fromAlias && device)
            *device = static_cast<unsigned short>(fromAlias(alias));
        const char* forced = getenv("DEMO_PROBE_MIKMOD_PARAMS");
        return REAL(MikMod_Init)(forced ? forced : parameters);
    }
    return REAL(MikMod_Init)(parameters);
}

PROBE(void*, Player_Load, (const char* file, int maxchan, int curious))
{
    Nest nest;
    void* module = REAL(Player_Load)(file, maxchan, curious);
    probe().log("Player_Load %s %d %d -> %s", file, maxchan, curious, module ? "module" : "null");
    return module;
}

PROBE(void, Player_Start, (void* module))
{
    Nest nest;
    probe().log("Player_Start");
    REAL(Player_Start)(module);
}

PROBE(int, Player_Active, (void))
{
    Nest nest;
    const int active = REAL(Player_Active)();
    probe().log("Player_Active -> %d", active);
    return active;
}

PROBE(void, MikMod_Update, (void))
{
    Nest nest;
    probe().log("MikMod_Update");
    REAL(MikMod_Update)();
}

PROBE(void, Player_Free, (void* module))
{
    Nest nest;
    probe().log("Player_Free %s", module ? "module" : "null");
    REAL(Player_Free)(module);
}

PROBE(void, MikMod_Exit, (void))
{
    Nest nest;
    probe().log("MikMod_Exit");
    REAL(MikMod_Exit)();
}

extern "C" int chdir(const char* path)
{
    Nest nest;
    probe().log("chdir %s", path);
    return REAL(chdir)(path);
}

extern "C" int execv(const char* path, char* const argv[]);

// execl is variadic; the programs pass the path and one argument.
extern "C" int execl(const char* path, const char* arg, ...)
{
    Nest nest;
    va_list args;
    va_start(args, arg);
    char* argv[64] = {const_cast<char*>(arg)};
    size_t count = 1;
    while (char* next = va_arg(args, char*))
        if (count < 63)
            argv[count++] = next;
    va_end(args);
    char line[4096];
    size_t used = snprintf(line, sizeof line, "execl %s", path);
    for (size_t i = 0; i < count && used < sizeof line; ++i)
        used += snprintf(line + used, sizeof line - used, " [%s]", argv[i]);
    probe().log("%s", line);
    return execv(path, argv);
}

#endif
