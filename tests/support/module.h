// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// A tiny 4-channel tracker module written by the tests: one square-wave instrument and
// a few rows, short enough to play to its end within a few frames of audio.
#pragma once

#include <cstdint>
#include <vector>

// rowsToPlay rows at speed 1; the last of them breaks to the end of the song, so the
// module stops after that many ticks (wrap off) instead of playing 64 rows.
std::vector<uint8_t> tinyModule(int rowsToPlay);
