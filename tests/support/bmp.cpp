#include "support/bmp.h"

#include <fstream>
#include <stdexcept>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<uint8_t> packRow(const BmpImage& image, int row)
{
    std::vector<uint8_t> bytes;
    const uint32_t* pixels = &image.pixels[size_t(row) * image.width];
    switch (image.bitsPerPixel) {
    case 1:
    case 4: {
        const int perByte = 8 / image.bitsPerPixel;
        for (int x = 0; x < image.width; x += perByte) {
            uint8_t b = 0;
            for (int i = 0; i < perByte; ++i)
                if (x + i < image.width)
                    b |= uint8_t(pixels[x + i] << (8 - image.bitsPerPixel * (i + 1)));
            bytes.push_back(b);
        }
        break;
    }
    case 8:
        for (int x = 0; x < image.width; ++x)
            bytes.push_back(uint8_t(pixels[x]));
        break;
    case 16:
        for (int x = 0; x < image.width; ++x)
            put16(bytes, pixels[x]);
        break;
    case 24:
    case 32:
        for (int x = 0; x < image.width; ++x) {
            bytes.push_back(pixels[x] & 0xFF);
            bytes.push_back((pixels[x] >> 8) & 0xFF);
            bytes.push_back((pixels[x] >> 16) & 0xFF);
            if (image.bitsPerPixel == 32)
                bytes.push_back(0);
        }
        break;
    default:
        throw std::invalid_argument("unsupported bits per pixel");
    }
    while (bytes.size() % 4)
        bytes.push_back(0);
    return bytes;
}

// RLE8 with literal runs of one pixel each: valid, if not compact.
std::vector<uint8_t> encodeRle8(const BmpImage& image)
{
    std::vector<uint8_t> out;
    for (int row = image.height - 1; row >= 0; --row) {
        for (int x = 0; x < image.width; ++x) {
            out.push_back(1);
            out.push_back(uint8_t(image.pixels[size_t(row) * image.width + x]));
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

}  // namespace

std::vector<uint8_t> encodeBmp(const BmpImage& image)
{
    std::vector<uint8_t> data;
    if (image.runLengthEncoded) {
        data = encodeRle8(image);
    } else {
        for (int row = image.height - 1; row >= 0; --row) {
            const auto bytes = packRow(image, row);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
    }
    const uint32_t paletteBytes = uint32_t(image.palette.size() * 4);
    const uint32_t offset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + uint32_t(data.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(image.width));
    put32(out, uint32_t(image.height));
    put16(out, 1);
    put16(out, uint32_t(image.bitsPerPixel));
    put32(out, image.runLengthEncoded ? 1 : 0);
    put32(out, uint32_t(data.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, uint32_t(image.palette.size()));
    put32(out, 0);
    for (uint32_t rgb : image.palette) {
        out.push_back(rgb & 0xFF);
        out.push_back((rgb >> 8) & 0xFF);
        out.push_back((rgb >> 16) & 0xFF);
        out.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

BmpImage heightMapImage(int width, int height, uint8_t (*byte)(int row, int column))
{
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 8;
    for (uint32_t i = 0; i < 256; ++i)
        image.palette.push_back(i * 0x010101);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            image.pixels.push_back(byte(row, column));
    return image;
}

BmpImage solidImage(int width, int height, uint32_t rgb)
{
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 24;
    image.pixels.assign(size_t(width) * height, rgb);
    return image;
}
