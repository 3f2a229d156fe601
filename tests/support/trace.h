// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The probe's call trace of a program run, one call a line, and questions about its order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using Trace = std::vector<std::string>;

inline Trace operator+(Trace a, const Trace& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline bool startsWith(const std::string& line, const std::string& prefix)
{
    return line.rfind(prefix, 0) == 0;
}

inline Trace without(const Trace& trace, const std::string& prefix)
{
    Trace kept;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(kept),
                 [&](const std::string& line) { return !startsWith(line, prefix); });
    return kept;
}

inline long countStarting(const Trace& trace, const std::string& prefix)
{
    return std::count_if(trace.begin(), trace.end(), [&](const std::string& line) { return startsWith(line, prefix); });
}

// Every one of `steps` is in the trace, each after the one before it.
inline ::testing::AssertionResult inOrder(const Trace& trace, const Trace& steps)
{
    auto at = trace.begin();
    for (const std::string& step : steps) {
        at = std::find(at, trace.end(), step);
        if (at == trace.end())
            return ::testing::AssertionFailure() << "\"" << step << "\" is missing or comes too early";
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// The trace up to and including the first `line`, and the rest.
inline std::pair<Trace, Trace> splitAfter(const Trace& trace, const std::string& line)
{
    auto end = std::find(trace.begin(), trace.end(), line);
    if (end != trace.end())
        ++end;
    return {Trace(trace.begin(), end), Trace(end, trace.end())};
}

// The start-up's steps before the music starts, in their order, and its last step.
inline const Trace startUpBeforeTheMusic = {"SDL_Init 0x220",
                                             "SDL_ShowCursor 0",
                                             "SDL_JoystickOpen 0",
                                             "SDL_RWFromFile gfx.dat rb",
                                             "SDL_LoadBMP_RW 1 -> surface",
                                             "SDL_RWFromFile hm.dat rb",
                                             "SDL_LoadBMP_RW 1 -> surface",
                                             "SDL_SetVideoMode 320 240 16 0x80000000"};
inline const std::string lastStartUpStep = "SDL_SetColorKey 0x1000";

// Frame n from the sky fill to the flip (8217 fills: the sky and the landscape's tiles),
// when no event comes; and the frame a quit ends, up to its poll.
inline Trace drawnFrame(int n)
{
    return {"SDL_FillRect 0 0 320 60 0x3a92", "SDL_PollEvent none", "SDL_UpperBlit 0 0 150 240 to 0 0",
            "SDL_Flip frame=" + std::to_string(n) + " fills=8217"};
}
inline const Trace frameEndedByEscape = {"SDL_FillRect 0 0 320 60 0x3a92", "SDL_PollEvent type=2"};
