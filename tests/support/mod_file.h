// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// A 31-sample module read straight from its bytes, apart from any player: the tests of the
// soundtrack read its song and patterns through this.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline const std::string musicPath = std::string(DEMO_SOURCE_DIR) + "/data/music.dat";

inline std::vector<unsigned char> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

struct ModFile {
    std::vector<unsigned char> bytes;
    int songLength = 0;
    int patterns = 0;

    explicit ModFile(std::vector<unsigned char> b) : bytes(std::move(b))
    {
        if (bytes.size() < 1084)
            return;
        songLength = bytes[950];
        for (int i = 0; i < 128; ++i)
            patterns = std::max(patterns, bytes[952 + i] + 1);
    }
    int word(size_t at) const { return bytes[at] << 8 | bytes[at + 1]; }
    int order(int position) const { return bytes[952 + position]; }
    const unsigned char* cell(int pattern, int row, int channel) const
    {
        return &bytes[1084 + pattern * 1024 + row * 16 + channel * 4];
    }
    static int period(const unsigned char* c) { return (c[0] & 0x0F) << 8 | c[1]; }
    static int effect(const unsigned char* c) { return c[2] & 0x0F; }
};
