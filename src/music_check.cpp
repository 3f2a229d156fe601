// The intro's music is a plain 4-channel ProTracker module ("M.K."). Anything else is
// refused before libmikmod reads it, and so are the modules its player mishandles.
#include "music_check.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

const size_t headerSize = 1084;     // title, 31 sample headers, song length, orders, tag
const size_t songLengthAt = 950;
const size_t ordersAt = 952;
const size_t tagAt = 1080;
const size_t patternSize = 64 * 4 * 4;  // rows x channels x bytes
const size_t largestFile = 1 << 20;

char reason[160];

const char* refuse(const char* format, int a = 0, int b = 0, int c = 0, int d = 0)
{
    snprintf(reason, sizeof reason, format, a, b, c, d);
    return reason;
}

}  // namespace

const char* moduleProblem(const unsigned char* data, size_t size)
{
    // libmikmod unpacks these before it asks any loader; its S404 unpacker reads past
    // the end of a short file.
    static const char* const packers[] = {"S404", "PP20", "XPKF", "ziRCONia"};
    for (size_t i = 0; i < sizeof packers / sizeof packers[0]; ++i)
        if (size >= strlen(packers[i]) && memcmp(data, packers[i], strlen(packers[i])) == 0)
            return refuse("it is a packed file, not a module");
    if (size < headerSize)
        return refuse("it is cut short inside its module header, at byte %d", int(size));
    if (memcmp(data + tagAt, "M.K.", 4) != 0)
        return refuse("it is not a 4-channel module: no \"M.K.\" at byte 1080");

    const int songLength = data[songLengthAt];
    if (songLength < 1 || songLength > 128)
        return refuse("its song is %d positions long", songLength);
    // libmikmod loads every pattern the 128 orders name, inside the song or not.
    int patterns = 0;
    for (int i = 0; i < 128; ++i) {
        const int pattern = data[ordersAt + i];
        if (pattern >= 128)
            return refuse("its order list names pattern %d", pattern);
        if (pattern + 1 > patterns)
            patterns = pattern + 1;
    }
    if (size < headerSize + size_t(patterns) * patternSize)
        return refuse("it is cut short inside its %d patterns, at byte %d", patterns, int(size));

    // A jump (Bxx) past the song's end leaves the player's position there for the rest of
    // the row: a later pattern break (Dxx) on it reads past libmikmod's order list.
    for (int pattern = 0; pattern < patterns; ++pattern)
        for (int cell = 0; cell < 64 * 4; ++cell) {
            const unsigned char* note = data + headerSize + size_t(pattern) * patternSize + cell * 4;
            if ((note[2] & 0x0F) == 0x0B && note[3] >= songLength)
                return refuse("pattern %d row %d jumps to position %d, past the song's %d", pattern, cell / 4,
                              note[3], songLength);
        }
    return 0;
}

const char* musicFileProblem(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return refuse("it cannot be opened");
    unsigned char* data = static_cast<unsigned char*>(malloc(largestFile + 1));
    const size_t size = data ? fread(data, 1, largestFile + 1, file) : 0;
    const bool readError = ferror(file) != 0;
    fclose(file);
    const char* problem = !data || readError ? refuse("it cannot be read")
                          : size > largestFile ? refuse("it is larger than %d bytes", int(largestFile))
                                               : moduleProblem(data, size);
    free(data);
    return problem;
}
