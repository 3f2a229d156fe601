// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The music check on files whose 32-bit fields are 2^31 or more: lengths and offsets that
// read as negative where long has 32 bits, as on the console, and as positive where it has
// 64. Built natively and for the console; each build prints one line per case (what the
// check said) and exits 1 if a case was not answered as expected; the two must print the
// same lines. C++98 without the C++ library: it also builds with the console's compiler.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "music_check.h"

namespace {

typedef unsigned long Field;  // holds 32 bits on either build

struct File {
    unsigned char bytes[512];
    size_t size;
};

void putBig(File& f, size_t at, Field v)
{
    for (int i = 0; i < 4; ++i)
        f.bytes[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

void putLittle(File& f, size_t at, Field v)
{
    for (int i = 0; i < 4; ++i)
        f.bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

File blank(const char* tag, size_t size)
{
    File f;
    memset(f.bytes, 0, sizeof f.bytes);
    memcpy(f.bytes, tag, strlen(tag));
    f.size = size;
    return f;
}

// The packed stream's length; the header is 16 bytes, the rest of the file follows it.
File s404(Field packed, size_t size)
{
    File f = blank("S404", size);
    putBig(f, 8, 1000);  // the unpacked length
    putBig(f, 12, packed);
    return f;
}

// Blocks after the signature: the first of length `first` (and its bytes, if few), then
// one of length `second` if it is not 0.
File oktalyzer(Field first, Field second)
{
    File f = blank("OKTASONG", 0);
    const Field lengths[] = {first, second};
    size_t at = 8;
    for (int b = 0; b < 2 && (b == 0 || second); ++b) {
        memcpy(f.bytes + at, "CMOD", 4);
        putBig(f, at + 4, lengths[b]);
        at += 8 + (lengths[b] < 64 ? lengths[b] : 0);
    }
    f.size = at;
    return f;
}

// One order (pattern 0) at `ordersAt`, one empty pattern at `patternsAt`; the whole file
// has them at bytes 200 and 204.
File gdm(Field ordersAt, Field patternsAt)
{
    File f = blank("GDM\xFE", 206);
    memcpy(f.bytes + 71, "GMFS", 4);
    putLittle(f, 118, ordersAt);
    putLittle(f, 123, patternsAt);
    f.bytes[204] = 2;  // the pattern's length, these two bytes included
    return f;
}

struct Case {
    const char* what;
    File file;
    const char* refusal;  // how the answer starts; "" : passed on
};

}  // namespace

int main()
{
    const Case cases[] = {
        {"S404 stream of 6 bytes", s404(6, 16 + 6 + 2), ""},
        {"S404 stream of 5 bytes", s404(5, 16 + 5 + 2), "its S404-packed stream of 5 bytes does not fit"},
        {"S404 stream ending 2 bytes before the file", s404(100, 16 + 102), ""},
        {"S404 stream ending 1 byte before the file", s404(100, 16 + 101), "its S404-packed stream of 100 bytes"},
        {"S404 file of 17 bytes", s404(6, 17), "its S404-packed stream of 6 bytes does not fit the 1 bytes"},
        {"S404 stream of 2^31 - 1 bytes", s404(0x7FFFFFFFul, 16 + 100), "its S404-packed stream of 2147483647 bytes"},
        {"S404 stream of 2^31 bytes", s404(0x80000000ul, 16 + 100), "its S404-packed stream of 2147483648 bytes"},
        {"S404 stream of 2^32 - 1 bytes", s404(0xFFFFFFFFul, 16 + 100), "its S404-packed stream of 4294967295 bytes"},
        {"S404 stream whose end wraps to 0 in 32 bits", s404(0xFFFFFFEEul, 16 + 100),
         "its S404-packed stream of 4294967278 bytes"},
        {"OKT blocks walking forward", oktalyzer(4, 8), ""},
        {"OKT block leading past 2^31", oktalyzer(0x7FFFFFF8ul, 0), ""},
        {"OKT block leading to 2^32 - 8", oktalyzer(0xFFFFFFE8ul, 0), ""},
        {"OKT block leading back", oktalyzer(4, 0xFFFFFFF0ul), "its block at byte 20 leads back to byte 12"},
        {"OKT block leading to itself", oktalyzer(0xFFFFFFF8ul, 0), "its block at byte 8 leads back to byte 8"},
        {"GDM whole", gdm(200, 204), ""},
        {"GDM orders at 2^32 - 1", gdm(0xFFFFFFFFul, 204), "its order list runs past the end of the file"},
        {"GDM orders at 2^31", gdm(0x80000000ul, 204), "its order list runs past the end of the file"},
        {"GDM pattern at 2^32 - 2", gdm(200, 0xFFFFFFFEul), "its pattern 0 starts past the end of the file"},
        {"GDM pattern at 2^31", gdm(200, 0x80000000ul), "its pattern 0 starts past the end of the file"},
    };
    int wrong = 0;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        const char* problem = moduleProblem(c.file.bytes, c.file.size);
        const bool right = *c.refusal ? problem && strncmp(problem, c.refusal, strlen(c.refusal)) == 0 : !problem;
        printf("%s%s: %s\n", right ? "" : "WRONG ", c.what, problem ? problem : "passed on");
        wrong += !right;
    }
    return wrong ? 1 : 0;
}
