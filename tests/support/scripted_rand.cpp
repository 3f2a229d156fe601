// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
#include "support/scripted_rand.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Answers rand() from the living ScriptedRand, or from the C library when there is none. The
// constructor and destructor set and clear this one pointer, so scripts must not overlap or be
// used from several threads.
ScriptedRand* active = nullptr;
}

ScriptedRand::ScriptedRand(std::vector<int> values) : values_(std::move(values))
{
    active = this;
}

ScriptedRand::~ScriptedRand()
{
    active = nullptr;
}

int scriptedRand()
{
    const size_t call = size_t(active->calls_++);
    // Running out fails the test but still returns a number, and the extra call is counted.
    if (call >= active->values_.size()) {
        ADD_FAILURE() << "rand() called more than the " << active->values_.size() << " times scripted";
        return 0;
    }
    return active->values_[call];
}

extern "C" int rand() noexcept
{
    if (active)
        return scriptedRand();
    // RTLD_NEXT finds the rand after this one in the search order; calling rand() by name would
    // recurse. The static keeps the lookup to one.
    static int (*const library)() = reinterpret_cast<int (*)()>(dlsym(RTLD_NEXT, "rand"));
    return library();
}
