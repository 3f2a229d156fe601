#include "support/module.h"

#include <cstring>

std::vector<uint8_t> tinyModule(int rowsToPlay)
{
    const int sampleWords = 32;
    std::vector<uint8_t> mod(1084 + 1024 + sampleWords * 2, 0);
    std::memcpy(mod.data(), "tiny test module", 16);
    // Sample 1: length, finetune 0, volume 64, loop over the whole sample.
    uint8_t* sample = &mod[20];
    std::memcpy(sample, "square", 6);
    sample[22] = 0;
    sample[23] = sampleWords;
    sample[25] = 64;
    sample[29] = sampleWords;
    for (int i = 1; i < 31; ++i)
        mod[20 + 30 * i + 29] = 1;  // empty samples loop length 1, as trackers write them
    mod[950] = 1;    // song length: one position
    mod[951] = 127;
    mod[952] = 0;    // position 0 plays pattern 0
    std::memcpy(&mod[1080], "M.K.", 4);

    auto note = [&](int row, int channel, int sampleNumber, int period, int effect, int parameter) {
        uint8_t* cell = &mod[1084 + row * 16 + channel * 4];
        cell[0] = uint8_t((sampleNumber & 0xF0) | (period >> 8));
        cell[1] = uint8_t(period & 0xFF);
        cell[2] = uint8_t(((sampleNumber & 0x0F) << 4) | effect);
        cell[3] = uint8_t(parameter);
    };
    note(0, 0, 1, 428, 0xF, 1);                 // C-2, speed 1
    note(rowsToPlay - 1, 1, 0, 0, 0xD, 0);      // pattern break past the last position: the end
    for (int i = 0; i < sampleWords * 2; ++i)
        mod[1084 + 1024 + i] = uint8_t(i % 16 < 8 ? 0x60 : 0xA0);
    return mod;
}
