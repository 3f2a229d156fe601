// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The music check: each fault of the library it knows is refused right at its limit, and
// everything else, in any format, is left for the library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "music_check.h"
#include "support/module.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16le(Bytes& b, size_t at, unsigned v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

Bytes s404(uint32_t packedLength, size_t fileSize)
{
    Bytes b(fileSize, 0);
    std::memcpy(b.data(), "S404", 4);
    const uint32_t fields[] = {0, 1000, packedLength};  // security, unpacked, packed lengths
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < 4; ++i)
            b[4 + 4 * f + i] = uint8_t(fields[f] >> (24 - 8 * i));
    return b;
}

// Two samples, patterns 0 to 3, a song of three positions.
Bytes mtm(int secondFinetune, int thirdOrder = 3, int channels = 4)
{
    Bytes b(66 + 2 * 37 + 128, 0);
    std::memcpy(b.data(), "MTM", 3);
    b[33] = uint8_t(channels);
    b[26] = 3;  // last pattern
    b[27] = 2;  // last order
    b[30] = 2;  // samples
    b[66 + 37 + 34] = uint8_t(secondFinetune);
    b[66 + 2 * 37 + 2] = uint8_t(thirdOrder);
    return b;
}

// One order, no instruments, samples or patterns; an embedded MIDI configuration whose
// string `open` (if any) has no zero byte, cut `cut` bytes short.
Bytes it(int open, size_t cut = 0, unsigned special = 8, unsigned compatibleWith = 0x216)
{
    const size_t strings = 0xC0 + 1 + 2 + 0x120;
    Bytes b(strings + 153 * 32, 0);
    std::memcpy(b.data(), "IMPM", 4);
    put16le(b, 0x20, 1);
    put16le(b, 0x2A, compatibleWith);
    put16le(b, 0x2E, special);
    b[0xC0] = 255;
    if (open >= 0)
        std::memset(b.data() + strings + 32 * open, 'A', 32);
    b.resize(b.size() - cut);
    return b;
}

// Two patterns of eight channels, three orders naming `order` last; every note 1 but one.
Bytes asylum(int order, int note, size_t cut = 0)
{
    Bytes b(0xA66 + 2 * 64 * 8 * 4, 0);
    std::memcpy(b.data(), "ASYLUM Music Format V1.0", 24);
    b[0x23] = 2;  // patterns
    b[0x24] = 3;  // orders
    b[0x26 + 2] = uint8_t(order);
    for (size_t cell = 0; cell < 2 * 64 * 8; ++cell)
        b[0xA66 + 4 * cell] = 1;
    b[0xA66 + 4 * (64 * 8 + 100)] = uint8_t(note);
    b.resize(b.size() - cut);
    return b;
}

// Blocks of the given lengths after the signature, each with its bytes.
Bytes oktalyzer(std::vector<uint32_t> lengths)
{
    Bytes b(8);
    std::memcpy(b.data(), "OKTASONG", 8);
    for (uint32_t length : lengths) {
        const uint8_t header[] = {'C', 'M', 'O', 'D', uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                                  uint8_t(length)};
        b.insert(b.end(), header, header + 8);
        b.resize(b.size() + (length < 64 ? length : 0));
    }
    return b;
}

Bytes protracker(int jumpTo, const char* tag = "M.K.")
{
    Bytes b = tinyModule(2);
    std::memcpy(b.data() + 1080, tag, 4);
    uint8_t* cell = b.data() + 1084 + 16 * 1 + 4 * 2;  // pattern 0, row 1, channel 2
    cell[2] = uint8_t((cell[2] & 0xF0) | 0x0B);
    cell[3] = uint8_t(jumpTo);
    return b;
}

// A Bxx past the song's end in the 1024 bytes after pattern 0, which an order past the song
// names as pattern 1. The loader counts such orders, and so reads those bytes as a pattern,
// unless an order past the song is 0x80 or more.
Bytes jumpInPatternNamedPastTheSong(bool garbageOrder)
{
    Bytes b = tinyModule(2);
    const int songLength = b[950];
    b.resize(std::max<size_t>(b.size(), 1084 + 2 * 1024));
    b[952 + 127] = 1;
    if (garbageOrder)
        b[952 + 126] = 0x90;
    uint8_t* cell = b.data() + 1084 + 1024;
    cell[2] = 0x0B;
    cell[3] = uint8_t(songLength);
    return b;
}

Bytes uni(const char* id, size_t channelsAt, int channels)
{
    Bytes b(64, 0);
    std::memcpy(b.data(), id, std::strlen(id));
    b[channelsAt] = uint8_t(channels);
    return b;
}

Bytes stx(const char* tracker, int patterns)
{
    Bytes b(0x40, 0);
    std::memcpy(b.data() + 0x14, tracker, 8);
    put16le(b, 0x30, unsigned(patterns));
    std::memcpy(b.data() + 0x3C, "SCRM", 4);
    return b;
}

// Patterns 0 and 1; the orders at byte 200: 0, the mark 254, then `last`, which ends the
// list. Pattern 0, from byte 204, is one note with a chain of two effects; `cut` bytes are
// taken off its end, and pattern 1 then lies past the end of the file.
Bytes gdm(int last, size_t cut = 0)
{
    Bytes b(204, 0);
    std::memcpy(b.data(), "GDM\xFE", 4);
    std::memcpy(b.data() + 71, "GMFS", 4);
    b[118] = 200;  // where the orders are
    b[122] = 2;    // last order
    b[123] = 204;  // where the patterns are
    b[127] = 1;    // last pattern
    b[200] = 0;
    b[201] = 254;
    b[202] = uint8_t(last);
    const uint8_t patterns[] = {2 + 5, 0, 0x40, 0x21, 0x00, 0x01, 0x00, 2, 0};
    b.insert(b.end(), patterns, patterns + sizeof patterns);
    b.resize(b.size() - cut);
    return b;
}

std::string problemOf(const Bytes& b)
{
    const char* problem = moduleProblem(b.data(), b.size());
    return problem ? problem : "";
}

TEST(MusicCheck, RefusesEachKnownFaultFromItsLimitOn)
{
    const int songLength = tinyModule(2)[950];
    struct Case { const char* what; Bytes file; const char* refusal; };  // "" : passed on
    const Case cases[] = {
        {"S404 stream of 6 bytes, the least the unpacker reads", s404(6, 16 + 6 + 2), ""},
        {"S404 stream of 5 bytes", s404(5, 16 + 5 + 2), "its S404-packed stream of 5 bytes does not fit"},
        {"S404 stream ending 2 bytes before the file", s404(100, 16 + 102), ""},
        {"S404 stream ending 1 byte before the file", s404(100, 16 + 101), "its S404-packed stream of 100 bytes"},
        {"S404 file the unpacker refuses itself", s404(5, 16), ""},
        {"S404 file of 17 bytes", s404(6, 17), "its S404-packed stream of 6 bytes does not fit the 1 bytes after its header"},
        // The length is unsigned: where long has 32 bits these read as negative lengths.
        {"S404 stream of 2^31 bytes", s404(0x80000000u, 16 + 100),
         "its S404-packed stream of 2147483648 bytes does not fit the 100 bytes after its header"},
        {"S404 stream of 2^32 - 1 bytes", s404(0xFFFFFFFFu, 16 + 100), "its S404-packed stream of 4294967295 bytes"},
        {"S404 stream whose end wraps to 0 in 32 bits", s404(0xFFFFFFEEu, 16 + 100),
         "its S404-packed stream of 4294967278 bytes"},
        {"MTM finetune 15", mtm(15), ""},
        {"MTM finetune 16", mtm(16), "its sample 2 has finetune 16"},
        {"MTM order naming pattern 4 of 0 to 3", mtm(0, 4), "its order list names pattern 4, past its last, 3"},
        {"MTM of 32 channels", mtm(0, 3, 32), ""},
        {"MTM of 33 channels", mtm(0, 3, 33), "it has 33 channels, past the 32 there are"},
        {"ASYLUM orders and notes within their tables", asylum(1, 95), ""},
        {"ASYLUM order naming pattern 2 of 2", asylum(2, 95), "its order list names pattern 2 of its 2"},
        {"ASYLUM note 96", asylum(1, 96), "pattern 1 has note 96, past the 96 there are"},
        {"ASYLUM patterns cut short", asylum(1, 95, 1), "its 2 patterns are cut short"},
        {"OKT blocks walking forward", oktalyzer({4, 0, 8}), ""},
        {"OKT block leading back", oktalyzer({4, 0xFFFFFFF0u}), "its block at byte 20 leads back to byte 12"},
        {"OKT block leading to itself", oktalyzer({0xFFFFFFF8u}), "its block at byte 8 leads back to byte 8"},
        {"IT strings all ended", it(-1), ""},
        {"IT first string without an end", it(0), "its MIDI configuration has a 32-byte string without an end, at byte 483"},
        {"IT last string without an end", it(152), "its MIDI configuration has a 32-byte string without an end"},
        {"IT configuration cut short", it(-1, 1), "its MIDI configuration is cut short"},
        {"IT without an embedded configuration", it(0, 0, 0), ""},
        {"IT from before configurations were embedded", it(0, 0, 8, 0x215), ""},
        {"UNI (APlayer) of 64 channels", uni("APUN\x01\x01", 8, 64), ""},
        {"UNI (APlayer) of 65 channels", uni("APUN\x01\x06", 8, 65), "it has 65 channels, past the 64 there are"},
        {"UNI 6 of 65 channels", uni("UN06", 7, 65), "it has 65 channels, past the 64 there are"},
        {"UNI 5, which the loader checks itself", uni("UN05", 4, 200), ""},
        {"GDM order ending the song", gdm(255), ""},
        {"GDM order past its patterns", gdm(2), "its order list names pattern 2, past its last, 1"},
        {"GDM whole", gdm(1), ""},
        {"GDM file ending before its last pattern", gdm(1, 2), "its pattern 1 starts past the end of the file"},
        {"GDM file ending inside a chain of effects", gdm(1, 4), "its pattern 0 ends inside a chain of effects"},
        {"STX of one pattern", stx("BMOD2STM", 1), ""},
        {"STX without patterns", stx("!Scream!", 0), "it has no patterns"},
        {"S3M-like file without patterns, not STX", stx("        ", 0), ""},
        {"jump to the song's last position", protracker(songLength - 1), ""},
        {"jump to the song's length", protracker(songLength), "pattern 0 row 1 jumps to position"},
        {"jump past the end, M!K! module", protracker(songLength + 7, "M!K!"), "pattern 0 row 1 jumps to position"},
        {"jump in a pattern named only past the song", jumpInPatternNamedPastTheSong(false),
         "pattern 1 row 0 jumps to position"},
        {"the same bytes, the orders past the song not counted", jumpInPatternNamedPastTheSong(true), ""},
        {"jump past the end, nine channels", protracker(songLength, "9CHN"), "pattern 0 row 0 jumps to position"},
        {"jump past the end, twelve channels", protracker(songLength, "12CH"), "pattern 0 row 0 jumps to position"},
    };
    for (const Case& c : cases) {
        const std::string problem = problemOf(c.file);
        if (*c.refusal)
            EXPECT_EQ(problem.rfind(c.refusal, 0), 0u) << c.what << ": \"" << problem << "\"";
        else
            EXPECT_EQ(problem, "") << c.what;
    }
}

TEST(MusicCheck, LeavesOtherFormatsAndOddFilesToTheLibrary)
{
    // StarTrekker's eight channels are stored in halves, which the check does not read.
    Bytes xm(400, 0), s3m(400, 0), starTrekker = protracker(99, "FLT8"), noise(5000);
    std::memcpy(xm.data(), "Extended Module: ", 17);
    std::memcpy(s3m.data() + 44, "SCRM", 4);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 2654435761u >> 13);
    for (const Bytes& file : {xm, s3m, starTrekker, noise, Bytes(), Bytes{'M', 'T'}, Bytes{'I', 'M', 'P', 'M'}})
        EXPECT_EQ(problemOf(file), "") << file.size() << " bytes";
    EXPECT_EQ(musicFileProblem("no such music.dat"), nullptr);
}

}  // namespace
