// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
#include "support/module.h"

#include "formats/mod.h"

std::vector<uint8_t> tinyModule(int rowsToPlay)
{
    mod::Module module;
    module.title = "tiny test module";
    // Sample 1 loops over the whole of itself; the other 30 are empty, at volume 0 and loop
    // length 1, as trackers write them.
    mod::Sample square;
    square.name = "square";
    for (int i = 0; i < 64; ++i)
        square.data.push_back(int8_t(i % 16 < 8 ? 0x60 : -0x60));
    square.loopLength = 64;
    module.samples.push_back(square);
    mod::Sample empty;
    empty.volume = 0;
    module.samples.resize(mod::instruments, empty);
    module.patterns.resize(1);
    module.order = {0};
    module.restart = 127;

    mod::Cell& first = module.patterns[0].cells[0][0];
    first.instrument = 1;
    first.note = mod::noteC2;
    first.effect = 0xF;  // speed 1
    first.param = 1;
    mod::Cell& last = module.patterns[0].cells[rowsToPlay - 1][1];
    last.effect = 0xD;  // pattern break past the last position: the end
    return mod::write(module);
}
