// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Writes the soundtrack, a 4-channel ProTracker module: every instrument is synthesised
// here and the patterns are read from the score below. The same bytes come out on every
// run (no clock, and the noise comes from a seeded generator).
//
// Usage: make_music OUTPUT   (e.g. make_music data/music.dat)
#include "formats/mod.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

// Channels: bass, lead and bells, pad chords, drums.
enum Channel { bassChannel, leadChannel, padChannel, drumChannel };

// Samples, numbered as the module numbers them.
enum Instrument { bass = 1, lead, bell, padMinor, padMajor, kick, snare, hat, openHat, crash };

enum Effect { vibrato = 0x4, vibratoSlide = 0x6, panning = 0x8, volumeSlide = 0xA, positionJump = 0xB,
              setVolume = 0xC, setSpeed = 0xF };

const int tempo = 100;      // beats per minute, four rows a beat at the default speed 6
const int loopPosition = 3;  // the main theme: the last pattern jumps back here

// ---------------------------------------------------------------------------------------
// Synthesis. Looped samples hold a whole number of waveform cycles in the loop so that
// it joins without a click; C-2 plays a sample at 8363 Hz, so 32 samples a cycle is C4.

struct Noise {
    uint32_t state;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24) * 2.0 - 1.0;
    }
};

std::vector<int8_t> quantise(const std::vector<double>& wave, double peak)
{
    double most = 1e-9;
    for (double v : wave)
        most = std::fmax(most, std::fabs(v));
    std::vector<int8_t> out;
    for (double v : wave)
        out.push_back(int8_t(std::lround(v / most * peak * 127.0)));
    if (out.size() % 2)
        out.push_back(0);
    return out;
}

void fadeOut(std::vector<double>& wave, size_t length)
{
    for (size_t i = 0; i < length && i < wave.size(); ++i)
        wave[wave.size() - 1 - i] *= double(i) / double(length);
}

// An odd length would get a padding zero inside the loop.
mod::Sample looped(const std::string& name, const std::vector<double>& wave, int loopStart, int volume)
{
    if (wave.size() % 2 || loopStart % 2)
        throw std::runtime_error(name + ": a loop needs even bounds");
    mod::Sample s;
    s.name = name;
    s.data = quantise(wave, 0.97);
    s.volume = volume;
    s.loopStart = loopStart;
    s.loopLength = int(s.data.size()) - loopStart;
    return s;
}

mod::Sample oneShot(const std::string& name, const std::vector<double>& wave, int volume)
{
    mod::Sample s;
    s.name = name;
    s.data = quantise(wave, 0.97);
    s.volume = volume;
    return s;
}

// Filtered saw over a sine: a pluck whose filter closes over the first twelve cycles,
// then one dark cycle looped. C-2 sounds C2.
mod::Sample makeBass()
{
    const int cycle = 128;
    const int attack = 12 * cycle;
    const double f0 = 8363.0 / cycle;
    std::vector<double> wave(attack + cycle);
    for (int t = 0; t < int(wave.size()); ++t) {
        double closing = t < attack ? std::pow(1.0 - double(t) / attack, 3.0) : 0.0;
        double cutoff = 360.0 + 1400.0 * closing;
        double x = 0.7 * std::sin(2 * pi * t / cycle);
        for (int n = 1; n * f0 < 4000.0; ++n)
            x += (1.0 / n) / std::sqrt(1.0 + std::pow(n * f0 / cutoff, 4.0)) * std::sin(2 * pi * n * t / cycle);
        wave[t] = x * std::fmin(1.0, t / 24.0);
    }
    return looped("frost bass", wave, attack, 40);
}

// Soft pulse whose width swings slowly through the loop, for a breathing lead that
// takes vibrato well. C-2 sounds C4.
mod::Sample makeLead()
{
    const int cycle = 32;
    const int head = 64;
    const int loop = cycle * 160;
    std::vector<double> wave(head + loop);
    for (int t = 0; t < int(wave.size()); ++t) {
        double width = 0.5 + 0.16 * std::sin(2 * pi * t / loop);
        double x = 0.45 * std::sin(2 * pi * t / cycle);
        for (int n = 1; n < cycle / 2; ++n)
            x += 2.0 / (n * pi) * std::sin(n * pi * width) / std::sqrt(1.0 + std::pow(n / 4.0, 4.0))
                * std::cos(2 * pi * n * t / cycle);
        wave[t] = x * std::fmin(1.0, t / 48.0);
    }
    return looped("glacier lead", wave, head, 48);
}

// FM bell with two inharmonic partials that die away first. C-2 sounds C5.
mod::Sample makeBell()
{
    const double cycle = 16.0;
    std::vector<double> wave(16000);
    for (int t = 0; t < int(wave.size()); ++t) {
        double index = 1.2 * std::exp(-t / 1200.0);
        double x = std::sin(2 * pi * t / cycle + index * std::sin(2 * pi * 2.0 * t / cycle)) * std::exp(-t / 4000.0);
        x += 0.30 * std::sin(2 * pi * 2.76 * t / cycle) * std::exp(-t / 1500.0);
        x += 0.12 * std::sin(2 * pi * 5.40 * t / cycle) * std::exp(-t / 700.0);
        wave[t] = x * std::fmin(1.0, t / 6.0);
    }
    fadeOut(wave, 3000);
    return oneShot("ice bell", wave, 34);
}

const int padVolume = 52;

// Chord pad: root, fifth, octave and tenth, each voice doubled a cycle per loop higher
// for a slow chorus. 191 root cycles per loop put every equal-tempered interval within
// about a cent of a whole number of cycles. C-2 sounds a chord on C2; it is played an
// octave up, where the higher rate keeps the mixer's aliasing out of the way.
mod::Sample makePad(const std::string& name, int third, uint32_t seed)
{
    const int cycle = 128;
    const int rootCycles = 191;
    const int loop = cycle * rootCycles;
    const int swell = 1024;
    const int intervals[] = {0, 7, 12, 12 + third};
    const double gains[] = {1.0, 0.8, 0.7, 0.6};
    struct Partial { double cyclesPerLoop, amplitude, phase; };
    std::vector<Partial> partials;
    Noise noise{seed};
    for (int v = 0; v < 4; ++v) {
        int cycles = int(std::lround(rootCycles * std::pow(2.0, intervals[v] / 12.0)));
        for (int detune = 0; detune < 2; ++detune)
            for (int n = 1; n <= 12; ++n)
                partials.push_back({double(n * (cycles + detune)), gains[v] / n * std::exp(-(n - 1) / 2.0),
                                    pi * noise.next()});
    }
    std::vector<double> wave(swell + loop);
    for (int t = 0; t < int(wave.size()); ++t) {
        double x = 0.0;
        for (const Partial& p : partials)
            x += p.amplitude * std::sin(2 * pi * p.cyclesPerLoop * t / loop + p.phase);
        double rise = t < swell ? std::sin(0.5 * pi * t / swell) : 1.0;
        wave[t] = x * rise * rise;
    }
    return looped(name, wave, swell, padVolume);
}

// Sine whose pitch drops from about 170 Hz, with a short noise click; rate in Hz.
std::vector<double> kickWave(double rate, double seconds)
{
    std::vector<double> wave(size_t(rate * seconds));
    Noise noise{7};
    double phase = 0.0, click = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = i / rate;
        phase += 2 * pi * (48.0 + 120.0 * std::exp(-t / 0.035)) / rate;
        click += 0.3 * (noise.next() - click);
        double x = std::sin(phase) * std::exp(-t / 0.2) + 0.5 * click * std::exp(-t / 0.002);
        wave[i] = std::tanh(1.6 * x) / std::tanh(1.6);
    }
    return wave;
}

mod::Sample makeKick()
{
    std::vector<double> wave = kickWave(mod::rateAt(mod::noteC2 + 12), 0.4);
    fadeOut(wave, 800);
    return oneShot("kick", wave, 64);
}

// Two pitched sine bursts for the body and band-passed noise for the rattle.
mod::Sample makeSnare()
{
    const double rate = mod::rateAt(mod::noteC2 + 12);
    std::vector<double> wave(size_t(rate * 0.25));
    Noise noise{11};
    double last = 0.0, smooth = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = i / rate;
        double white = noise.next();
        smooth += 0.55 * ((white - last) - smooth);
        last = white;
        wave[i] = 0.6 * std::sin(2 * pi * 185.0 * t) * std::exp(-t / 0.05)
            + 0.3 * std::sin(2 * pi * 330.0 * t) * std::exp(-t / 0.03)
            + 0.9 * smooth * std::exp(-t / 0.09);
    }
    fadeOut(wave, 600);
    return oneShot("snare", wave, 56);
}

// High-passed noise; played at B-3, the highest rate a note gives.
std::vector<double> hissWave(double seconds, double decay, uint32_t seed)
{
    const double rate = mod::rateAt(mod::notes - 1);
    std::vector<double> wave(size_t(rate * seconds));
    Noise noise{seed};
    double last = 0.0, lastDiff = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        double white = noise.next();
        double diff = white - last;
        wave[i] = (diff - lastDiff) * std::exp(-(i / rate) / decay);
        last = white;
        lastDiff = diff;
    }
    fadeOut(wave, wave.size() / 5);
    return wave;
}

mod::Sample makeHat()
{
    return oneShot("hi-hat", hissWave(0.07, 0.015, 23), 28);
}

mod::Sample makeOpenHat()
{
    return oneShot("open hi-hat", hissWave(0.35, 0.09, 29), 30);
}

// Kick and cymbal in one sample, for section starts on the single drum channel.
mod::Sample makeCrash()
{
    const double rate = mod::rateAt(mod::notes - 1);
    std::vector<double> wave = kickWave(rate, 1.6);
    std::vector<double> hiss = hissWave(1.6, 0.5, 31);
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = i / rate;
        double metal = std::sin(2 * pi * 587.0 * t + 2.5 * std::sin(2 * pi * 1399.0 * t));
        wave[i] = 0.8 * wave[i] + 0.45 * hiss[i] + 0.08 * metal * std::exp(-t / 0.3);
    }
    fadeOut(wave, 6000);
    return oneShot("kick and crash", wave, 64);
}

// ---------------------------------------------------------------------------------------
// The score. Bars are 16 rows (a row is a sixteenth note) and a pattern is four bars.
//
// Tonal channels: NOTE:ROWS with optional @VOLUME (0 to 64) and *REPEATS, e.g. "D2:3",
// "Bb4:4@30", "G1:2*8"; "-:ROWS" is a rest, "[bass]", "[lead]" or "[bell]" picks the
// instrument, "=:ROWS" holds what sounds, "|" ends a bar and must come after exactly
// 16 rows. A rest fades the note before it; before the line's first note there is
// nothing to fade. An empty line leaves the channel silent.
// Pad: CHORD:ROWS, e.g. "Dm:16", "Bb:16", with "=" as above; "-" is silence.
// Drums: one letter a row: K kick, S snare, s ghost snare, h hi-hat, H accented hi-hat,
// o open hi-hat, X kick with crash, . nothing.

struct Section {
    const char* name;
    const char* bass;
    const char* lead;
    const char* pad;
    const char* drums;
};

// D minor. Intro: bells over the pad, then the bass, then the drums gather. Theme:
// i-VI-III-VII twice, iv-VI-i-V and a turn on the dominant. A quiet break of bells
// returns to the theme, and the last pattern jumps back to the theme's start.
const Section sections[] = {
    {"frost",
     "",
     "[bell] -:16 | D6:8@40 Bb5:4@28 F5:4@22 | C6:8@40 A5:4@28 F5:4@22 | G5:8@40 E5:4@28 C5:4@22",
     "Dm:16 | Bb:16 | F:16 | C:16",
     "................ ................ ................ ................"},
    {"drift",
     "[bass] D2:16@36 | Bb1:16@36 | F2:16@36 | C2:16@36",
     "[bell] D5:3@40 A5:3 F5:2 D6:3 A5:3 F5:2 | D5:3@40 Bb5:3 F5:2 D6:3 Bb5:3 F5:2 | "
     "C5:3@40 A5:3 F5:2 C6:3 A5:3 F5:2 | C5:3@40 G5:3 E5:2 C6:3 G5:3 E5:2",
     "Dm:16 | Bb:16 | F:16 | C:16",
     "..h...h...h...h. ..h...h...h...h. ..h...h...h...h. ..h...h...h.o..."},
    {"gather",
     "[bass] G1:2*8 | Bb1:2*8 | D2:2*8 | A1:2*8",
     "[bell] D5:3@40 Bb5:3 G5:2 D6:3 Bb5:3 G5:2 | D5:3@40 Bb5:3 F5:2 D6:3 Bb5:3 F5:2 | "
     "D5:3@40 A5:3 F5:2 D6:3 A5:3 F5:2 | C#5:3@40 A5:3 E5:2 C#6:3 A5:3 E5:2",
     "Gm:16 | Bb:16 | Dm:16 | A:16",
     "K.h.K.h.K.h.K.h. K.h.K.h.K.h.K.h. K.h.K.h.K.h.K.hh K.s.S.s.SsSsSSSS"},
    {"theme a",
     "[bass] D2:3 D2:3 D3:2 D2:3 D2:3 A2:2 | Bb1:3 Bb1:3 Bb2:2 Bb1:3 Bb1:3 F2:2 | "
     "F2:3 F2:3 F3:2 F2:3 F2:3 C3:2 | C2:3 C2:3 C3:2 C2:3 C2:3 G2:2",
     "[lead] A4:8 D5:4 E5:4 | F5:12 E5:2 D5:2 | C5:8 A4:4 C5:4 | G4:12 -:4",
     "Dm:16 | Bb:16 | F:16 | C:16",
     "X.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.hH"},
    {"theme a answer",
     "[bass] D2:3 D2:3 D3:2 D2:3 D2:3 A2:2 | Bb1:3 Bb1:3 Bb2:2 Bb1:3 Bb1:3 F2:2 | "
     "F2:3 F2:3 F3:2 F2:3 F2:3 C3:2 | C2:3 C2:3 C3:2 C2:3 D2:3 E2:2",
     "[lead] A4:8 D5:4 E5:4 | F5:8 G5:4 F5:4 | A5:8 G5:4 F5:4 | E5:12 -:4",
     "Dm:16 | Bb:16 | F:16 | C:16",
     "K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.s.SsSS"},
    {"theme b",
     "[bass] G1:3 G1:3 G2:2 G1:3 G1:3 D2:2 | Bb1:3 Bb1:3 Bb2:2 Bb1:3 Bb1:3 F2:2 | "
     "D2:3 D2:3 D3:2 D2:3 D2:3 A2:2 | A1:3 A1:3 A2:2 A1:3 A1:3 E2:2",
     "[lead] D5:6 Bb4:2 G4:4 Bb4:4 | D5:8 F5:8 | A5:12 G5:2 F5:2 | E5:8 C#5:4 E5:4",
     "Gm:16 | Bb:16 | Dm:16 | A:16",
     "X.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.hH"},
    {"theme b turn",
     "[bass] G1:3 G1:3 G2:2 G1:3 G1:3 D2:2 | Bb1:3 Bb1:3 Bb2:2 Bb1:3 Bb1:3 F2:2 | "
     "A1:3 A1:3 A2:2 A1:3 A1:3 E2:2 | A1:2 A1:2 A2:2 A1:2 A1:2 A2:2 C#2:2 E2:2",
     "[lead] G5:8 F5:4 D5:4 | F5:8 D5:4 Bb4:4 | C#5:8 E5:8 | A4:12 -:4",
     "Gm:16 | Bb:16 | A:16 | =:16",
     "K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.s.S.s.SsSsSSSS"},
    {"theme a again",
     "[bass] D2:3 D2:3 D3:2 D2:3 D2:3 A2:2 | Bb1:3 Bb1:3 Bb2:2 Bb1:3 Bb1:3 F2:2 | "
     "F2:3 F2:3 F3:2 F2:3 F2:3 C3:2 | C2:3 C2:3 C3:2 C2:3 C2:3 G2:2",
     "[lead] A4:6 A4:2 D5:4 E5:4 | F5:6 G5:2 F5:4 E5:2 D5:2 | C5:6 D5:2 C5:4 A4:2 C5:2 | G4:8 A4:4 C5:4",
     "Dm:16 | Bb:16 | F:16 | C:16",
     "X.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.hH"},
    {"theme a higher",
     "[bass] D2:3 D2:3 D3:2 D2:3 D2:3 A2:2 | Bb1:3 Bb1:3 Bb2:2 Bb1:3 Bb1:3 F2:2 | "
     "F2:3 F2:3 F3:2 F2:3 F2:3 C3:2 | C2:3 C2:3 C3:2 C2:3 D2:3 E2:2",
     "[lead] D5:6 E5:2 F5:4 A5:4 | Bb5:8 A5:4 G5:4 | A5:6 G5:2 F5:4 E5:2 F5:2 | G5:4 E5:4 C5:6 -:2",
     "Dm:16 | Bb:16 | F:16 | C:16",
     "K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.hKS.h. K.h.S.h.K.s.SsSS"},
    {"snowfall",
     "[bass] Bb1:16@36 | C2:16@36 | D2:16@36 | D2:16@36",
     "[bell] D5:3@40 Bb5:3 F5:2 D6:3 Bb5:3 F5:2 | C5:3@40 G5:3 E5:2 C6:3 G5:3 E5:2 | "
     "D5:3@40 A5:3 F5:2 D6:3 A5:3 F5:2 | D6:3@40 A5:3 F5:2 E5:3 D5:3 A4:2",
     "Bb:16 | C:16 | Dm:16 | =:16",
     "X............... ..h...h...h...h. ..h...h...h...h. ..h...h...h...h."},
    {"thaw",
     "[bass] Bb1:2*8 | C2:2*8 | A1:2*8 | A1:2*8",
     "[bell] D5:3@40 Bb5:3 F5:2 D6:3 Bb5:3 F5:2 | E5:3@40 C6:3 G5:2 E6:3 C6:3 G5:2 | "
     "C#5:3@40 A5:3 E5:2 C#6:3 A5:3 E5:2 | E5:2@40 A5:2 C#6:2 E6:2 C#6:2 A5:2 E5:2 C#5:2",
     "Bb:16 | C:16 | A:16 | =:16",
     "K...h...K...h... K...h...K...h... K.h.K.h.K.h.K.h. K.s.S.s.SsSsSSSS"},
};

const char* const arrangement[] = {
    "frost", "drift", "gather",
    "theme a", "theme a answer", "theme b", "theme b turn",
    "theme a again", "theme a higher", "snowfall", "thaw",
    "theme a", "theme a answer", "theme b", "theme b turn"};

struct Voice {
    int instrument;
    int midiAtC2;  // the pitch that note C-2 sounds
    bool sings;    // long notes get delayed vibrato and a slow fade
};

const std::map<std::string, Voice> voices = {
    {"bass", {bass, 36, false}},
    {"lead", {lead, 60, true}},
    {"bell", {bell, 72, false}},
};

[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw std::runtime_error(where + ": " + what);
}

void put(mod::Pattern& p, int row, int channel, int effect, int param, const std::string& where)
{
    mod::Cell& cell = p.cells[row][channel];
    if (cell.hasEffect())
        fail(where, "two effects on row " + std::to_string(row));
    cell.effect = effect;
    cell.param = param;
}

// "C#5" -> MIDI number 73.
int midiOf(const std::string& name, const std::string& where)
{
    static const std::string letters = "C D EF G A B";
    size_t letter = letters.find(name.empty() ? '?' : name[0]);
    if (letter == std::string::npos || name[0] == ' ')
        fail(where, "bad note " + name);
    int pitch = int(letter);
    size_t i = 1;
    if (i < name.size() && name[i] == '#') { ++pitch; ++i; }
    else if (i < name.size() && name[i] == 'b') { --pitch; ++i; }
    if (i + 1 != name.size() || !isdigit(static_cast<unsigned char>(name[i])))
        fail(where, "bad note " + name);
    return 12 * (name[i] - '0' + 1) + pitch;
}

struct Token {
    std::string head;
    int rows = 0;
    int volume = -1;
    int repeats = 1;
};

Token parseToken(const std::string& text, const std::string& where)
{
    Token token;
    size_t colon = text.find(':');
    if (colon == std::string::npos)
        fail(where, "expected HEAD:ROWS in " + text);
    token.head = text.substr(0, colon);
    std::string rest = text.substr(colon + 1);
    size_t star = rest.find('*');
    if (star != std::string::npos) {
        token.repeats = std::atoi(rest.c_str() + star + 1);
        rest.resize(star);
    }
    size_t at = rest.find('@');
    if (at != std::string::npos) {
        token.volume = std::atoi(rest.c_str() + at + 1);
        rest.resize(at);
    }
    token.rows = std::atoi(rest.c_str());
    if (token.rows < 1 || token.repeats < 1 || token.volume > 64)
        fail(where, "bad length, repeat or volume in " + text);
    return token;
}

// Walks a line of score, calling place(head, row, token) for each event and checking bars.
template <typename Place>
void walk(const char* line, const std::string& where, Place place)
{
    std::istringstream in(line);
    std::string word;
    int row = 0, barStart = 0;
    while (in >> word) {
        if (word == "|") {
            if (row - barStart != 16)
                fail(where, "bar of " + std::to_string(row - barStart) + " rows");
            barStart = row;
            continue;
        }
        if (word.front() == '[') {
            place(word, row, Token());
            continue;
        }
        Token token = parseToken(word, where);
        for (int r = 0; r < token.repeats; ++r) {
            if (row + token.rows > mod::rows)
                fail(where, "more than a pattern");
            place(token.head, row, token);
            row += token.rows;
        }
    }
    if (row != mod::rows || row - barStart != 16)
        fail(where, "pattern of " + std::to_string(row) + " rows, last bar " + std::to_string(row - barStart));
}

void noteOn(mod::Pattern& p, int row, int channel, int instrument, int note, int volume, const std::string& where)
{
    if (note < 0 || note >= mod::notes)
        fail(where, "note out of the three octaves on row " + std::to_string(row));
    p.cells[row][channel].instrument = instrument;
    p.cells[row][channel].note = note;
    if (volume >= 0)
        put(p, row, channel, setVolume, volume, where);
}

void layTonal(mod::Pattern& p, int channel, const char* line, const std::string& where)
{
    if (!*line)
        return;
    const Voice* voice = nullptr;
    bool sounding = false;
    walk(line, where, [&](const std::string& head, int row, const Token& token) {
        if (head.front() == '[') {
            auto found = voices.find(head.substr(1, head.size() - 2));
            if (found == voices.end())
                fail(where, "unknown instrument " + head);
            voice = &found->second;
            return;
        }
        if (head == "=")
            return;
        if (head == "-") {
            if (sounding)
                put(p, row, channel, volumeSlide, 0x0F, where);  // fade out within the row
            return;
        }
        sounding = true;
        if (!voice)
            fail(where, "note before an instrument");
        noteOn(p, row, channel, voice->instrument, midiOf(head, where) - voice->midiAtC2 + mod::noteC2,
               token.volume, where);
        // Held notes sing: vibrato from the third row on, and a slight fade every fourth row.
        if (voice->sings && token.rows >= 6)
            for (int r = 2; r < token.rows; ++r) {
                if (r == 2)
                    put(p, row + r, channel, vibrato, 0x51, where);
                else
                    put(p, row + r, channel, r % 4 == 3 ? vibratoSlide : vibrato, r % 4 == 3 ? 0x01 : 0x00, where);
            }
    });
}

// Chord roots sit between A2 and G#3 so the pad stays in one register. A new chord cuts
// the old one off, so each chord fades over its last two rows rather than clicking.
void layPad(mod::Pattern& p, const char* line, const std::string& where)
{
    int end = -1, volume = 0;
    auto fade = [&]() {
        if (end < 0)
            return;
        int perTick = (volume + 9) / 10;  // five ticks a row, two rows
        put(p, end - 2, padChannel, volumeSlide, perTick, where);
        put(p, end - 1, padChannel, volumeSlide, perTick, where);
        end = -1;
    };
    walk(line, where, [&](const std::string& head, int row, const Token& token) {
        if (head == "=") {
            if (end >= 0)
                end = row + token.rows;
            return;
        }
        fade();
        if (head == "-")
            return;
        bool minor = head.back() == 'm';
        std::string root = minor ? head.substr(0, head.size() - 1) : head;
        int pitchClass = midiOf(root + "4", where) % 12;
        int midi = 45 + (pitchClass - 9 + 12) % 12;
        noteOn(p, row, padChannel, minor ? padMinor : padMajor, midi - 36 + mod::noteC2, token.volume, where);
        end = row + token.rows;
        volume = token.volume >= 0 ? token.volume : padVolume;
    });
    fade();
}

void layDrums(mod::Pattern& p, const char* line, const std::string& where)
{
    struct Hit { int instrument, note, volume; };
    const int c3 = mod::noteC2 + 12, b3 = mod::notes - 1;
    const std::map<char, Hit> hits = {
        {'K', {kick, c3, 64}}, {'S', {snare, c3, 52}}, {'s', {snare, c3, 22}},
        {'h', {hat, b3, 24}}, {'H', {hat, b3, 40}}, {'o', {openHat, b3, 30}},
        {'X', {crash, b3, 60}}};
    int row = 0;
    for (const char* c = line; *c; ++c) {
        if (*c == ' ' || *c == '|')
            continue;
        if (row >= mod::rows)
            fail(where, "more than a pattern of drums");
        if (*c != '.') {
            auto hit = hits.find(*c);
            if (hit == hits.end())
                fail(where, std::string("unknown drum ") + *c);
            noteOn(p, row, drumChannel, hit->second.instrument, hit->second.note, hit->second.volume, where);
        }
        ++row;
    }
    if (row != mod::rows)
        fail(where, "drums of " + std::to_string(row) + " rows");
}

mod::Pattern layPattern(const Section& s)
{
    mod::Pattern p;
    std::string name = s.name;
    layTonal(p, bassChannel, s.bass, name + ", bass");
    layTonal(p, leadChannel, s.lead, name + ", lead");
    layPad(p, s.pad, name + ", pad");
    layDrums(p, s.drums, name + ", drums");
    return p;
}

// An effect on the first row of the channel that has a free slot.
void putEarly(mod::Pattern& p, int channel, int effect, int param)
{
    for (int row = 0; row < mod::rows; ++row)
        if (!p.cells[row][channel].hasEffect()) {
            p.cells[row][channel].effect = effect;
            p.cells[row][channel].param = param;
            return;
        }
    fail("first pattern", "no room for a setup effect");
}

mod::Module compose()
{
    mod::Module m;
    m.title = "snowfield";
    m.samples = {makeBass(), makeLead(), makeBell(), makePad("minor pad", 3, 101), makePad("major pad", 4, 103),
                 makeKick(), makeSnare(), makeHat(), makeOpenHat(), makeCrash()};

    std::map<std::string, int> numbers;
    for (const char* name : arrangement) {
        if (numbers.count(name))
            continue;
        const Section* found = nullptr;
        for (const Section& s : sections)
            if (name == std::string(s.name))
                found = &s;
        if (!found)
            fail(name, "no such section");
        numbers[name] = int(m.patterns.size());
        m.patterns.push_back(layPattern(*found));
    }
    for (const char* name : arrangement)
        m.order.push_back(numbers[name]);

    // The tempo, and pans nearer the middle than the Amiga's hard left and right.
    mod::Pattern& first = m.patterns[m.order.front()];
    putEarly(first, drumChannel, setSpeed, tempo);
    const int pans[] = {0x80, 0x60, 0xA0, 0x80};
    for (int c = 0; c < mod::channels; ++c)
        putEarly(first, c, panning, pans[c]);

    // The last position plays its own copy of its pattern, ending in the jump back.
    mod::Pattern last = m.patterns[m.order.back()];
    int jumpChannel = padChannel;
    for (int tries = 1; last.cells[mod::rows - 1][jumpChannel].hasEffect() && tries < mod::channels; ++tries)
        jumpChannel = (jumpChannel + 1) % mod::channels;
    put(last, mod::rows - 1, jumpChannel, positionJump, loopPosition, "last pattern");
    m.order.back() = int(m.patterns.size());
    m.patterns.push_back(last);
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    try {
        std::vector<uint8_t> bytes = mod::write(compose());
        FILE* out = std::fopen(argv[1], "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
            std::fprintf(stderr, "make_music: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_music: %s\n", e.what());
        return 1;
    }
    return 0;
}
