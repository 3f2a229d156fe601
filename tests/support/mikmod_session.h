// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// libmikmod started on a driver for one test. Drivers and loaders are registered through
// the intro's own once-per-process guard, so tests that start the intro run in the same
// process.
#pragma once

#include <mikmod.h>

#include <string>

#include "music_handheld.h"

struct MikModSession {
    explicit MikModSession(const char* driver, const std::string& parameters = "")
    {
        registerMikMod();
        md_device = MikMod_DriverFromAlias(driver);
        started = md_device > 0 && MikMod_Init(parameters.c_str()) == 0;
    }
    ~MikModSession()
    {
        if (started)
            MikMod_Exit();
        md_device = 0;
    }
    bool started = false;
};
