// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Small BMP files written by the tests themselves: logos, heightmaps and broken variants,
// through the tools' own BMP writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/bmp.h"

// Writes the bytes, or throws.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// An 8-bit greyscale-palette heightmap whose index at (row, column) comes from `byte`.
BmpImage heightMapImage(int width, int height, uint8_t (*byte)(int row, int column));
// A solid 24-bit image.
BmpImage solidImage(int width, int height, uint32_t rgb);
