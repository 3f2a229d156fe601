// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// A 4-channel, 31-instrument ProTracker module ("M.K.") in memory, and its bytes: the
// intro's music (make_music) and the tests' small modules.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/bytes.h"

namespace mod {

const int channels = 4;
const int rows = 64;
const int instruments = 31;
const int notes = 36;  // C-1 to B-3, the three octaves every player knows

// Amiga periods at finetune 0. Players map periods back to notes by exact lookup,
// so these are the table's own numbers rather than computed ones.
const std::array<int, notes> periods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// Playback rate of a sample at a note, as the MikMod player derives it from the period:
// C-2 (period 428) plays at 8363 Hz.
inline double rateAt(int note)
{
    return 8363.0 * 428.0 / periods.at(note);
}

const int noteC2 = 12;

struct Sample {
    std::string name;
    std::vector<int8_t> data;  // even length
    int volume = 64;           // 0 to 64
    int loopStart = 0;         // in samples, even; loopLength 0 means no loop
    int loopLength = 0;
};

struct Cell {
    int instrument = 0;  // 1 to 31, 0 for none
    int note = -1;       // index into periods, -1 for none
    int effect = 0;
    int param = 0;
    bool hasEffect() const { return effect != 0 || param != 0; }
};

struct Pattern {
    Cell cells[rows][channels];
};

struct Module {
    std::string title;
    std::vector<Sample> samples;  // up to 31
    std::vector<Pattern> patterns;
    std::vector<int> order;       // pattern numbers, 1 to 128 entries
    int restart = 0;              // restart position, unused by players that follow jumps
};

inline void putText(std::vector<uint8_t>& out, const std::string& text, size_t size)
{
    if (text.size() > size)
        throw std::runtime_error("name too long: " + text);
    for (size_t i = 0; i < size; ++i)
        out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

inline std::vector<uint8_t> write(const Module& m)
{
    if (m.samples.size() > size_t(instruments))
        throw std::runtime_error("more than 31 samples");
    if (m.order.empty() || m.order.size() > 128)
        throw std::runtime_error("order list must have 1 to 128 entries");
    for (int p : m.order)
        if (p < 0 || p >= int(m.patterns.size()))
            throw std::runtime_error("order names a missing pattern");
    // Players count the stored patterns from the highest number in the order list.
    int highest = 0;
    for (int p : m.order)
        highest = p > highest ? p : highest;
    if (highest + 1 != int(m.patterns.size()))
        throw std::runtime_error("every pattern up to the last must be in the order list");

    std::vector<uint8_t> out;
    putText(out, m.title, 20);
    for (int i = 0; i < instruments; ++i) {
        Sample none;
        const Sample& s = i < int(m.samples.size()) ? m.samples[i] : none;
        if (s.data.size() % 2 || s.data.size() > 2 * 65535 || s.loopStart % 2 || s.loopLength % 2
            || s.loopStart + s.loopLength > int(s.data.size()) || s.volume < 0 || s.volume > 64)
            throw std::runtime_error("bad sample layout: " + s.name);
        putText(out, s.name, 22);
        putBigEndian16(out, int(s.data.size() / 2));
        out.push_back(0);  // finetune
        out.push_back(uint8_t(s.volume));
        putBigEndian16(out, s.loopLength ? s.loopStart / 2 : 0);
        putBigEndian16(out, s.loopLength ? s.loopLength / 2 : 1);
    }
    out.push_back(uint8_t(m.order.size()));
    out.push_back(uint8_t(m.restart));
    for (int i = 0; i < 128; ++i)
        out.push_back(uint8_t(i < int(m.order.size()) ? m.order[i] : 0));
    putText(out, "M.K.", 4);

    for (const Pattern& p : m.patterns)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < channels; ++c) {
                const Cell& cell = p.cells[r][c];
                if (cell.instrument < 0 || cell.instrument > instruments || cell.note < -1
                    || cell.note >= notes || cell.effect < 0 || cell.effect > 15
                    || cell.param < 0 || cell.param > 255)
                    throw std::runtime_error("bad pattern cell");
                int period = cell.note < 0 ? 0 : periods[cell.note];
                out.push_back(uint8_t((cell.instrument & 0xF0) | (period >> 8)));
                out.push_back(uint8_t(period));
                out.push_back(uint8_t(((cell.instrument & 0x0F) << 4) | cell.effect));
                out.push_back(uint8_t(cell.param));
            }

    for (const Sample& s : m.samples)
        for (int8_t v : s.data)
            out.push_back(uint8_t(v));
    return out;
}

}  // namespace mod
