// The soundtrack, data/music.dat: made by our tool, a well-formed 4-channel module, and
// played by each build's library as the intro expects. The handheld build renders it
// with MikMod's WAV writer and measures the sound; the desktop build runs SDL_mixer
// on its disk-writer audio driver, both faster than real time.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music_check.h"
#include "support/asset_tools.h"
#include "support/module.h"
#include "support/program.h"

#ifdef DEMO_HANDHELD
#include <mikmod.h>

#include "support/mikmod_session.h"
#else
#include <SDL_mixer.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string musicPath = std::string(DEMO_SOURCE_DIR) + "/data/music.dat";

std::vector<unsigned char> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// A scratch folder that goes away with the test.
struct TempDir {
    fs::path path;
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "demo-music-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

// The module read straight from its bytes, apart from any player.
struct ModFile {
    std::vector<unsigned char> bytes;
    int songLength = 0;
    int patterns = 0;

    explicit ModFile(std::vector<unsigned char> b) : bytes(std::move(b))
    {
        if (bytes.size() < 1084)
            return;
        songLength = bytes[950];
        for (int i = 0; i < 128; ++i)
            patterns = std::max(patterns, bytes[952 + i] + 1);
    }
    int word(size_t at) const { return bytes[at] << 8 | bytes[at + 1]; }
    int order(int position) const { return bytes[952 + position]; }
    const unsigned char* cell(int pattern, int row, int channel) const
    {
        return &bytes[1084 + pattern * 1024 + row * 16 + channel * 4];
    }
    static int period(const unsigned char* c) { return (c[0] & 0x0F) << 8 | c[1]; }
    static int effect(const unsigned char* c) { return c[2] & 0x0F; }
};

const int periods[] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                       428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                       214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

TEST(MusicFile, ToolReproducesTheCommittedModuleByteForByte)
{
    EXPECT_TRUE(toolRemakesCommittedFiles("make_music", {"OUT/data/music.dat"}, {"data/music.dat"}));
}

TEST(MusicFile, IsAFourChannelModuleWithItsSamplesAfterThePatterns)
{
    ModFile mod(readFile(musicPath));
    ASSERT_GE(mod.bytes.size(), 1084u);
    EXPECT_EQ(std::string(mod.bytes.begin() + 1080, mod.bytes.begin() + 1084), "M.K.");
    EXPECT_GE(mod.songLength, 2);

    size_t sampleBytes = 0;
    for (int i = 0; i < 31; ++i) {
        size_t header = 20 + 30 * i;
        int length = mod.word(header + 22), volume = mod.bytes[header + 25];
        int loopStart = mod.word(header + 26), loopLength = mod.word(header + 28);
        EXPECT_LE(volume, 64) << "sample " << i + 1;
        if (loopLength > 1)
            EXPECT_LE(loopStart + loopLength, length) << "sample " << i + 1;
        sampleBytes += 2 * size_t(length);
    }
    EXPECT_EQ(mod.bytes.size(), 1084 + 1024 * size_t(mod.patterns) + sampleBytes);
    EXPECT_LT(mod.bytes.size(), 500u * 1024) << "the handheld has little memory";

    // Players turn periods back into notes by exact lookup.
    for (int p = 0; p < mod.patterns; ++p)
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 4; ++c) {
                int period = ModFile::period(mod.cell(p, r, c));
                if (period)
                    EXPECT_NE(std::find(std::begin(periods), std::end(periods), period), std::end(periods))
                        << "pattern " << p << " row " << r << " channel " << c << " period " << period;
            }
}

// Every position plays whole and in order, and the last row of the last position jumps
// back, so a player that follows jumps never reaches the end.
TEST(MusicFile, EndsWithItsOnlyJumpBackToAnEarlierPosition)
{
    ModFile mod(readFile(musicPath));
    ASSERT_GE(mod.songLength, 2);
    int jumps = 0;
    for (int position = 0; position < mod.songLength; ++position)
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 4; ++c) {
                const unsigned char* cell = mod.cell(mod.order(position), r, c);
                int effect = ModFile::effect(cell);
                if (effect != 0xB && effect != 0xD)
                    continue;
                ++jumps;
                EXPECT_EQ(effect, 0xB);
                EXPECT_EQ(position, mod.songLength - 1);
                EXPECT_EQ(r, 63);
                EXPECT_LT(cell[3], mod.songLength - 1) << "the jump must lead back";
            }
    EXPECT_EQ(jumps, 1);
}

// Both builds check music.dat before their library sees it: our own modules must pass,
// or the intro would be silent.
TEST(MusicFile, PassesTheIntrosModuleCheck)
{
    EXPECT_EQ(musicFileProblem(musicPath.c_str()), nullptr) << musicFileProblem(musicPath.c_str());
    for (int rows : {1, 2, 64}) {
        const std::vector<uint8_t> tiny = tinyModule(rows);
        const char* problem = moduleProblem(tiny.data(), tiny.size());
        EXPECT_EQ(problem, nullptr) << rows << " rows: " << problem;
    }
}

#ifdef DEMO_HANDHELD

// The intro's start-up and the tests that start libmikmod themselves register its drivers
// and loaders through one guard: registered twice, the loader list becomes a ring and the
// next load never ends. The test program runs such tests together in one process here, as
// a developer runs it by hand.
TEST(MusicPlayback, TestsThatStartTheIntroAndMikModRunInOneProcess)
{
    TempFolder folder;
    const ProgramRun run = runProgram(folder.path(), {{"LD_PRELOAD", ""}},
                                      {fs::read_symlink("/proc/self/exe").string(),
                                       "--gtest_filter=Frame.*:MusicPlayback.MikModLoads*"},
                                      60);
    EXPECT_FALSE(run.timedOut) << "the test program did not end";
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
}

TEST(MusicPlayback, MikModLoadsItWithTheDefaultEndFlags)
{
    MikModSession session("nosound");
    ASSERT_TRUE(session.started) << MikMod_strerror(MikMod_errno);
    MODULE* module = Player_Load(musicPath.c_str(), 64, 0);
    ASSERT_NE(module, nullptr) << MikMod_strerror(MikMod_errno);
    ModFile mod(readFile(musicPath));
    EXPECT_EQ(module->numchn, 4);
    EXPECT_EQ(module->numpos, mod.songLength);
    EXPECT_EQ(module->numsmp, 31);
    // The intro never changes these: the jump at the end is followed because loop is on.
    EXPECT_FALSE(module->wrap);
    EXPECT_TRUE(module->loop);
    Player_Free(module);
}

struct Sound {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

Sound readWav(const fs::path& path)
{
    std::vector<unsigned char> bytes = readFile(path);
    Sound sound;
    auto u16 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](size_t at) { return size_t(u16(at)) | size_t(u16(at + 2)) << 16; };
    for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4)) {
        std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        if (id == "fmt ") {
            sound.channels = u16(at + 10);
            sound.rate = int(u32(at + 12));
        } else if (id == "data") {
            size_t end = std::min(bytes.size(), at + 8 + u32(at + 4));
            for (size_t i = at + 8; i + 1 < end; i += 2)
                sound.samples.push_back(int16_t(u16(i)));
            break;
        }
    }
    return sound;
}

// The longest stretch, after the first second, of 50 ms windows quieter than -45 dBFS.
double longestSilence(const Sound& sound)
{
    const size_t window = size_t(sound.rate / 20) * sound.channels;
    double longest = 0.0, run = 0.0;
    for (size_t start = size_t(sound.rate) * sound.channels; start + window <= sound.samples.size(); start += window) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += double(sound.samples[i]) * sound.samples[i];
        bool quiet = 10 * std::log10(sum / window / (32768.0 * 32768.0) + 1e-12) < -45.0;
        run = quiet ? run + 0.05 : 0.0;
        longest = std::max(longest, run);
    }
    return longest;
}

// One figure from `sox FILE -n stats`, overall column.
double soxFigure(const fs::path& wav, const std::string& label)
{
    std::string command = "sox '" + wav.string() + "' -n stats 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return NAN;
    char line[256];
    double value = NAN;
    while (std::fgets(line, sizeof line, pipe))
        if (std::string(line).rfind(label, 0) == 0)
            value = std::atof(line + label.size());
    pclose(pipe);
    return value;
}

// Renders the module with the handheld's player settings until 20 s after it first
// jumps back, then measures the whole recording.
TEST(MusicPlayback, MikModPlaysAPassOfTwoMinutesCleanlyThenJumpsBackAndGoesOn)
{
    TempDir dir;
    fs::path wav = dir.path / "music.wav";
    ModFile mod(readFile(musicPath));
    double pass = -1.0, end = 0.0;
    int landedAt = -1;
    {
        MikModSession session("wav", "file=" + wav.string());
        ASSERT_TRUE(session.started) << MikMod_strerror(MikMod_errno);
        MODULE* module = Player_Load(musicPath.c_str(), 64, 0);
        ASSERT_NE(module, nullptr);
        Player_Start(module);
        int last = 0;
        while (Player_Active()) {
            MikMod_Update();
            end = module->sngtime / 1024.0;
            if (pass < 0 && module->sngpos < last) {
                pass = end;
                landedAt = module->sngpos;
            }
            last = module->sngpos;
            if ((pass >= 0 && end > pass + 20) || end > 600)
                break;
        }
        EXPECT_TRUE(Player_Active()) << "the player stopped at " << end << " s";
        Player_Stop();
        Player_Free(module);
    }
    ASSERT_GE(pass, 0.0) << "no jump back within 600 s";
    EXPECT_GE(pass, 120.0);
    ASSERT_GE(mod.songLength, 1);
    int target = -1;
    for (int c = 0; c < 4; ++c) {
        const unsigned char* cell = mod.cell(mod.order(mod.songLength - 1), 63, c);
        if (ModFile::effect(cell) == 0xB)
            target = cell[3];
    }
    EXPECT_EQ(landedAt, target);

    Sound sound = readWav(wav);
    ASSERT_GT(sound.rate, 0);
    EXPECT_NEAR(double(sound.samples.size()) / sound.channels / sound.rate, end, 1.0);
    EXPECT_LE(longestSilence(sound), 2.0);
    double peak = soxFigure(wav, "Pk lev dB"), rms = soxFigure(wav, "RMS lev dB");
    EXPECT_LT(peak, -1.0) << "no headroom left";
    EXPECT_GT(rms, -24.0);
    EXPECT_LT(rms, -10.0);
}

#else

// Sets an environment variable for the life of the object.
struct ScopedEnv {
    std::string name, old;
    bool had;
    ScopedEnv(const char* n, const std::string& value) : name(n), had(std::getenv(n) != nullptr)
    {
        if (had)
            old = std::getenv(n);
        setenv(n, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

struct MixerSession {
    MixerSession()
    {
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) == 0;
    }
    ~MixerSession()
    {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool opened;
};

TEST(MusicPlayback, SdlMixerLoadsItAsAModule)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    MixerSession mixer;
    ASSERT_TRUE(mixer.opened) << SDL_GetError();
    Mix_Music* music = Mix_LoadMUS(musicPath.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    Mix_FreeMusic(music);
}

// The mixer plays a module with its jumps turned off: asked to play once, it stops at the
// jump back instead of following it. The disk driver with no delay runs at full speed.
TEST(MusicPlayback, SdlMixerPlaysOnePassAndStopsAtTheJump)
{
    TempDir dir;
    fs::path raw = dir.path / "audio.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", raw.string()),
        delay("SDL_DISKAUDIODELAY", "0");
    bool stopped = false;
    {
        MixerSession mixer;
        ASSERT_TRUE(mixer.opened) << SDL_GetError();
        Mix_Music* music = Mix_LoadMUS(musicPath.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        ASSERT_EQ(Mix_PlayMusic(music, 0), 0);
        const double bytesPerSecond = 22050.0 * 4;
        auto start = std::chrono::steady_clock::now();
        while (!(stopped = !Mix_PlayingMusic())) {
            std::error_code ignored;
            if (fs::file_size(raw, ignored) / bytesPerSecond > 400
                || std::chrono::steady_clock::now() - start > std::chrono::seconds(120))
                break;
            SDL_Delay(5);
        }
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    EXPECT_TRUE(stopped) << "still playing after 400 s of sound";

    // The driver writes silence before the music starts and after it ends: time the sound.
    std::vector<unsigned char> bytes = readFile(raw);
    long first = -1, last = -1;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int v = int16_t(bytes[i] | bytes[i + 1] << 8);
        if (std::abs(v) > 64) {
            if (first < 0)
                first = long(i);
            last = long(i);
        }
    }
    double heard = (last - first) / (22050.0 * 4);
    EXPECT_GE(heard, 120.0);
    EXPECT_LT(heard, 200.0) << "more than one pass";
}

#endif

}  // namespace
