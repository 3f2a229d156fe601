// libmikmod started on a driver for one test, the loaders and drivers registered once per
// test program (registering twice links the library's loader list into a ring).
#pragma once

#include <mikmod.h>

#include <string>

struct MikModSession {
    explicit MikModSession(const char* driver, const std::string& parameters = "")
    {
        static bool registered = false;
        if (!registered) {
            MikMod_RegisterAllDrivers();
            MikMod_RegisterAllLoaders();
            registered = true;
        }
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

