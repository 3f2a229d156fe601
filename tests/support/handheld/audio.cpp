// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The handheld's sound in program runs: libmikmod's drivers, chosen through the probe.
#include "support/audio.h"

AudioWriter audioWriter(const TempFolder& folder)
{
    return {{{"DEMO_PROBE_MIKMOD_DRIVER", "wav"}, {"DEMO_PROBE_MIKMOD_PARAMS", "file=" + folder.file("out.wav")}},
            folder.file("out.wav")};
}

// A driver whose device is not there: MikMod_Init fails.
Environment missingSoundDevice()
{
    return {{"DEMO_PROBE_MIKMOD_DRIVER", "oss"}, {"DEMO_PROBE_MIKMOD_PARAMS", "card=99"}};
}
