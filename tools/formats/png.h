// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// A minimal PNG writer for 8-bit RGB and RGBA images: zlib stored blocks, no compression,
// no library.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace png {

// Computes the reflected CRC-32 bit by bit, without a table. The inversions on entry and exit
// cancel between calls, so passing an earlier result as `crc` continues the sum over further data.
inline uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Negating the low bit gives a mask of all ones or all zeros, so the polynomial is applied
        // without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Reducing at every byte keeps both sums below 65521, so they fit the two 16-bit halves of the
// result. Empty data gives 1.
inline uint32_t adler32(const std::vector<uint8_t>& data)
{
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

inline void putBigEndian32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// The length counts only the body, while the CRC covers the type and the body. `type` must supply
// four characters; an empty body is valid, as IEND shows.
inline void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body)
{
    putBigEndian32(out, uint32_t(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian32(out, crc32(&out[start], out.size() - start));
}

// `pixels` holds width * height pixels of `channels` bytes (3: RGB, 4: RGBA), rows top to
// bottom.
inline std::vector<uint8_t> encode(int width, int height, int channels, const std::vector<uint8_t>& pixels)
{
    const size_t rowBytes = size_t(channels) * size_t(width);
    std::vector<uint8_t> raw;  // each row: filter type 0, then its pixels
    raw.reserve(size_t(height) * (1 + rowBytes));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = &pixels[size_t(y) * rowBytes];
        raw.insert(raw.end(), row, row + rowBytes);
    }

    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t done = 0;
    // The body runs at least once, so even empty data gets the final block that deflate requires.
    do {
        // A stored block's length field has 16 bits. A 256 x 256 RGBA image has 256 * 1025 =
        // 262400 raw bytes: four full blocks and one of 260.
        const size_t length = std::min<size_t>(raw.size() - done, 65535);
        const bool last = done + length == raw.size();
        zlib.push_back(last ? 1 : 0);  // stored block
        zlib.push_back(uint8_t(length));
        zlib.push_back(uint8_t(length >> 8));
        // The length's complement follows it, low byte first as well.
        zlib.push_back(uint8_t(~length));
        zlib.push_back(uint8_t(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + done, raw.begin() + done + length);
        done += length;
    } while (done < raw.size());
    // The checksum covers the uncompressed rows with their filter bytes, and is stored high byte
    // first, unlike the block lengths.
    putBigEndian32(zlib, adler32(raw));

    std::vector<uint8_t> header;
    putBigEndian32(header, uint32_t(width));
    putBigEndian32(header, uint32_t(height));
    // 8 bits, truecolour (6: with alpha), deflate, no filter, no interlace
    header.insert(header.end(), {8, uint8_t(channels == 4 ? 6 : 2), 0, 0, 0});

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", zlib);
    putChunk(file, "IEND", {});
    return file;
}

inline std::vector<uint8_t> encodeRgb(int width, int height, const std::vector<uint8_t>& rgb)
{
    return encode(width, height, 3, rgb);
}

// A failed open leaves the stream in a failed state, so the write does nothing and the result is
// false.
inline bool writeRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    const std::vector<uint8_t> bytes = encodeRgb(width, height, rgb);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace png
