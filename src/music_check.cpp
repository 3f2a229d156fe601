// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The music files libmikmod is known to mishandle, recognised before it reads them. Each
// check answers one fault that fuzzing found in the library; every other file, in any
// format, goes to the library as it is, which refuses what it cannot load.
#include "music_check.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "byte_order.h"

namespace {

char reason[160];

const char* refuse(const char* format, long a = 0, long b = 0, long c = 0, long d = 0)
{
    snprintf(reason, sizeof reason, format, a, b, c, d);
    return reason;
}

bool startsWith(const unsigned char* data, size_t size, const char* tag)
{
    const size_t length = strlen(tag);
    return size >= length && memcmp(data, tag, length) == 0;
}

// S404-packed files are unpacked before any loader sees them. The unpacker takes the packed
// stream's length from the header and reads three 16-bit words back from its end without
// looking: the stream must hold them and lie wholly within the file. The length is an
// unsigned 32-bit value, compared with what the file has left so that nothing wraps: the
// builds whose long has 32 bits refuse the same files as those whose long has 64.
const char* s404Problem(const unsigned char* data, size_t size)
{
    if (!startsWith(data, size, "S404") || size <= 16)
        return 0;  // the unpacker leaves these alone
    const Uint32 packed = bigEndian(data + 12, 4);
    if (packed > 0 && (packed < 6 || size < 18 || packed > size - 18)) {
        snprintf(reason, sizeof reason, "its S404-packed stream of %lu bytes does not fit the %lu bytes after its header",
                 static_cast<unsigned long>(packed), static_cast<unsigned long>(size - 16));
        return reason;
    }
    return 0;
}

// The MTM loader trusts the file's counts: it fills a channel table of 32 with as many
// channels as the header gives, looks a sample's finetune up in a table of 16, and takes
// the order list as it stands, so that the player reads the pattern tables at the patterns
// it names.
const char* mtmProblem(const unsigned char* data, size_t size)
{
    const size_t headerSize = 66, sampleSize = 37, lastPatternAt = 26, lastOrderAt = 27, samplesAt = 30;
    const size_t channelsAt = 33, finetuneAt = 34;
    if (!startsWith(data, size, "MTM") || size < headerSize)
        return 0;
    if (data[channelsAt] > 32)
        return refuse("it has %ld channels, past the 32 there are", data[channelsAt]);
    for (size_t s = 0; s < data[samplesAt]; ++s) {
        const size_t record = headerSize + s * sampleSize;
        if (record + sampleSize > size)
            return 0;  // the loader stops at a record cut short
        if (data[record + finetuneAt] >= 16)
            return refuse("its sample %ld has finetune %ld, past the 16 there are", long(s) + 1,
                          data[record + finetuneAt]);
    }
    const size_t ordersAt = headerSize + data[samplesAt] * sampleSize;
    for (size_t t = 0; t <= data[lastOrderAt] && ordersAt + t < size; ++t)
        if (data[ordersAt + t] > data[lastPatternAt])
            return refuse("its order list names pattern %ld, past its last, %ld", data[ordersAt + t],
                          data[lastPatternAt]);
    return 0;
}

// The ASYLUM loader takes the order list as it stands, and looks each note up in a table
// of 96 periods without checking it, also the notes it reads past the end of the file.
const char* asylumProblem(const unsigned char* data, size_t size)
{
    const size_t patternsAt = 0x23, ordersCountAt = 0x24, ordersAt = 0x26, notesAt = 0xA66, periods = 96;
    const size_t cellsPerPattern = 64 * 8;
    if (!startsWith(data, size, "ASYLUM Music Format V1.0") || size < ordersAt + 256)
        return 0;
    const size_t patterns = data[patternsAt];
    for (size_t t = 0; t < data[ordersCountAt]; ++t)
        if (data[ordersAt + t] >= patterns)
            return refuse("its order list names pattern %ld of its %ld", data[ordersAt + t], long(patterns));
    if (notesAt + patterns * cellsPerPattern * 4 > size)
        return refuse("its %ld patterns are cut short: the file ends at byte %ld", long(patterns), long(size));
    for (size_t cell = 0; cell < patterns * cellsPerPattern; ++cell)
        if (data[notesAt + cell * 4] >= periods)
            return refuse("pattern %ld has note %ld, past the %ld there are", long(cell / cellsPerPattern),
                          data[notesAt + cell * 4], long(periods));
    return 0;
}

// The OKT loader walks the file block by block, each block's length from its header; the
// sum is taken in 32 bits, so a length near 2^32 leads back to an earlier block, and the walk
// never ends.
const char* oktalyzerProblem(const unsigned char* data, size_t size)
{
    if (!startsWith(data, size, "OKTASONG"))
        return 0;
    // Offsets are compared by what is left of the file, so that none wraps where long is 32 bits.
    for (unsigned long at = 8; at <= size && size - at >= 8;) {
        const unsigned long next = (at + 8 + bigEndian(data + at + 4, 4)) & 0xFFFFFFFFul;
        if (next <= at)
            return refuse("its block at byte %ld leads back to byte %ld", long(at), long(next));
        at = next;
    }
    return 0;
}

// The GDM loader takes the order list as it stands (but for its end and skip marks), and
// reads a note's chain of effects on for as long as each says another follows: at the end
// of the file it reads that each does, for ever. Through SDL_mixer's reader a place past
// the end of the file is not found to be so, either. The orders and patterns are walked as
// the loader walks them, and must lie within the file.
const char* gdmProblem(const unsigned char* data, size_t size)
{
    const size_t secondTagAt = 71, ordersAtAt = 118, lastOrderAt = 122, patternsAtAt = 123, lastPatternAt = 127;
    if (size <= lastPatternAt || !startsWith(data, size, "GDM\xFE") || memcmp(data + secondTagAt, "GMFS", 4) != 0)
        return 0;
    const unsigned long ordersAt = littleEndian(data + ordersAtAt, 4);
    if (ordersAt > size || size - ordersAt < data[lastOrderAt] + 1ul)
        return refuse("its order list runs past the end of the file");
    const unsigned firstMark = 254;  // 254 is skipped, 255 ends the song
    for (unsigned long i = 0; i <= data[lastOrderAt]; ++i) {
        const unsigned order = data[ordersAt + i];
        if (order < firstMark && order > data[lastPatternAt])
            return refuse("its order list names pattern %ld, past its last, %ld", long(order), data[lastPatternAt]);
    }
    unsigned long at = littleEndian(data + patternsAtAt, 4);
    for (int pattern = 0; pattern <= data[lastPatternAt]; ++pattern) {
        if (at > size || size - at < 2)
            return refuse("its pattern %ld starts past the end of the file", long(pattern));
        const long length = long(littleEndian(data + at, 2)) - 2;
        at += 2;
        for (long read = 0; read < length;) {
            if (at >= size)
                return refuse("its pattern %ld runs past the end of the file", long(pattern));
            const unsigned flags = data[at++];
            ++read;
            if (flags & 0x20) {  // a note and an instrument
                at += 2;
                read += 2;
            }
            if (flags & 0x40) {  // effects, each saying whether another follows
                unsigned effect;
                do {
                    if (at >= size)
                        return refuse("its pattern %ld ends inside a chain of effects", long(pattern));
                    effect = data[at];
                    at += 2;
                    read += 2;
                } while (effect & 0x20);
            }
        }
    }
    return 0;
}

// The UNI loader (libmikmod's own format, versions 6 and on) reads a panning and a volume
// for each channel the header gives into tables of 64 channels inside the module it builds.
const char* uniProblem(const unsigned char* data, size_t size)
{
    const size_t maxChannels = 64;
    size_t channelsAt = 0;
    if (startsWith(data, size, "UN06"))
        channelsAt = 7;
    else if (startsWith(data, size, "APUN\x01") && size > 5 && data[5] >= 1 && data[5] <= 6)
        channelsAt = 8;
    if (channelsAt == 0 || channelsAt >= size || data[channelsAt] <= maxChannels)
        return 0;
    return refuse("it has %ld channels, past the %ld there are", data[channelsAt], long(maxChannels));
}

// The STX loader reads the first pattern's pointer from a table it made for the patterns
// the header counts, also when that count is 0.
const char* stxProblem(const unsigned char* data, size_t size)
{
    const size_t trackerAt = 0x14, patternsAt = 0x30, tagAt = 0x3C;
    static const char* const trackers[] = {"!Scream!", "BMOD2STM", "WUZAMOD!"};
    if (size < tagAt + 4 || memcmp(data + tagAt, "SCRM", 4) != 0)
        return 0;
    bool stx = false;
    for (size_t t = 0; t < sizeof trackers / sizeof trackers[0]; ++t)
        stx = stx || memcmp(data + trackerAt, trackers[t], 8) == 0;
    if (stx && littleEndian(data + patternsAt, 2) == 0)
        return refuse("it has no patterns");
    return 0;
}

// With an embedded MIDI configuration the IT loader copies 153 strings of 32 bytes and
// reads each on up to its end: one without a zero byte is read past, and so is one the file
// ends before (the copy keeps what was there).
const char* itProblem(const unsigned char* data, size_t size)
{
    const size_t headerSize = 0xC0, lines = 9 + 16 + 128, lineSize = 32;
    if (!startsWith(data, size, "IMPM") || size < headerSize)
        return 0;
    const size_t orders = littleEndian(data + 0x20, 2), instruments = littleEndian(data + 0x22, 2);
    const size_t samples = littleEndian(data + 0x24, 2), patterns = littleEndian(data + 0x26, 2);
    const unsigned compatibleWith = littleEndian(data + 0x2A, 2), special = littleEndian(data + 0x2E, 2);
    if (compatibleWith < 0x216 || !(special & 8))
        return 0;
    size_t at = headerSize + orders + 4 * (instruments + samples + patterns);
    if (at > size)
        return 0;  // the loader stops where its pointers are cut short
    if (at + 2 <= size)
        at += 2 + 8 * littleEndian(data + at, 2) + 0x120;
    if (at + 2 > size || at + lines * lineSize > size)
        return refuse("its MIDI configuration is cut short: the file ends at byte %ld", long(size));
    for (size_t line = 0; line < lines; ++line, at += lineSize)
        if (!memchr(data + at, 0, lineSize))
            return refuse("its MIDI configuration has a 32-byte string without an end, at byte %ld", long(at));
    return 0;
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Channels of a 31-sample module by the tag at byte 1080, as libmikmod's MOD loader reads
// it; 0 for other files, and for the eight-channel StarTrekker layout, whose patterns are
// stored in halves.
size_t moduleChannels(const unsigned char* tag)
{
    if (memcmp(tag, "M.K.", 4) == 0 || memcmp(tag, "M!K!", 4) == 0 || memcmp(tag, "FLT4", 4) == 0 ||
        memcmp(tag, "EXO4", 4) == 0)
        return 4;
    if (memcmp(tag, "OKTA", 4) == 0 || memcmp(tag, "CD81", 4) == 0)
        return 8;
    if (isDigit(tag[0]) && memcmp(tag + 1, "CHN", 3) == 0)
        return tag[0] - '0';
    if (isDigit(tag[0]) && isDigit(tag[1]) && (memcmp(tag + 2, "CH", 2) == 0 || memcmp(tag + 2, "CN", 2) == 0))
        return (tag[0] - '0') * 10 + (tag[1] - '0');
    return 0;
}

// 31-sample modules: a jump (Bxx) past the song's end leaves the player's position there
// for the rest of the row, and a pattern break (Dxx) on it reads past the order list. (The
// player does the same with the jumps of other formats; those are not read here.)
const char* moduleJumpProblem(const unsigned char* data, size_t size)
{
    const size_t headerSize = 1084, songLengthAt = 950, ordersAt = 952, tagAt = 1080, rows = 64;
    const size_t channels = size < headerSize ? 0 : moduleChannels(data + tagAt);
    if (channels == 0)
        return 0;
    // The patterns the loader reads, as it counts them: up to the highest order of the
    // song, or of all 128 orders when those past the song look like pattern numbers.
    const int songLength = data[songLengthAt] < 128 ? data[songLengthAt] : 128;
    bool ordersPastTheSongCount = true;
    for (size_t i = songLength; i < 128; ++i)
        ordersPastTheSongCount = ordersPastTheSongCount && data[ordersAt + i] < 0x80;
    const size_t counted = ordersPastTheSongCount ? 128 : songLength;
    size_t patterns = 0;
    for (size_t i = 0; i < counted; ++i)
        if (size_t(data[ordersAt + i]) + 1 > patterns)
            patterns = data[ordersAt + i] + 1;
    // Cells of four bytes, pattern after pattern, row after row, channel after channel.
    const size_t cellsPerPattern = rows * channels;
    for (size_t cell = 0; cell < patterns * cellsPerPattern && headerSize + cell * 4 + 4 <= size; ++cell) {
        const unsigned char* note = data + headerSize + cell * 4;
        if ((note[2] & 0x0F) == 0x0B && note[3] >= songLength)
            return refuse("pattern %ld row %ld jumps to position %ld, past the song's %ld", long(cell / cellsPerPattern),
                          long(cell % cellsPerPattern / channels), note[3], songLength);
    }
    return 0;
}

}  // namespace

const char* moduleProblem(const unsigned char* data, size_t size)
{
    const char* (*const checks[])(const unsigned char*, size_t) = {s404Problem, mtmProblem, asylumProblem, oktalyzerProblem,
                                                                   gdmProblem,  uniProblem, stxProblem,
                                                                   itProblem,   moduleJumpProblem};
    for (size_t i = 0; i < sizeof checks / sizeof checks[0]; ++i)
        if (const char* problem = checks[i](data, size))
            return problem;
    return 0;
}

const char* musicFileProblem(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return 0;
    unsigned char* data = 0;
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0 && (size = ftell(file)) >= 0 && fseek(file, 0, SEEK_SET) == 0)
        data = static_cast<unsigned char*>(malloc(size > 0 ? size : 1));
    const bool whole = data && fread(data, 1, size, file) == static_cast<size_t>(size);
    fclose(file);
    const char* problem = whole ? moduleProblem(data, size) : 0;
    free(data);
    return problem;
}
