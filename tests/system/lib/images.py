#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Picture files for the tests and the web page's pictures, read and written with the
standard library only. A Picture's rows are bytes, top row first, `size` bytes a pixel:
3 (red, green, blue), 4 (and alpha) or 1 (an index into a palette).

  PNG  8 bits a channel: RGB, RGBA or palettised (its alpha too), rows without filters, as
       tools/render_frames, tools/formats/png.h and png_bytes write them
  BMP  uncompressed, bottom-up, 8 bits palettised or 24 bits, as our data files are
  ICO  the first image, 24 or 32 bits with its see-through mask, read as RGBA
  PPM  binary (P6), 8 bits a channel
  xwd  X's window dumps of a TrueColor screen (Screenshot)

and the 16-bit screen's 5-6-5 colours. As a command:

    images.py ppm PICTURE.png         writes an RGB PNG as a binary PPM to standard output
    images.py png SHOT.xwd OUT.png    writes a screenshot as a PNG (for a person to look at)
    images.py drawn SHOT.xwd          prints the percentage of pixels that are not black in
                                      the 320 x 240 middle of the screen
"""
import collections
import re
import struct
import sys
import zlib

Picture = collections.namedtuple("Picture", "width height size rows")

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
FIELDS_565 = ((11, 5), (5, 6), (0, 5))  # shift and width of red, green and blue in a word


def _read(path):
    with open(path, "rb") as f:
        return f.read()


def _swap_red_blue(row):
    """RGB bytes as BGR, or BGR as RGB."""
    out = bytearray(row)
    out[0::3], out[2::3] = row[2::3], row[0::3]
    return bytes(out)


def pixels(picture):
    """The picture's pixels as tuples: pixels(picture)[y][x]."""
    size = picture.size
    return [[tuple(row[x:x + size]) for x in range(0, len(row), size)] for row in picture.rows]


def scaled(picture, factor):
    """The picture with every pixel a factor x factor block."""
    size, rows = picture.size, []
    for row in picture.rows:
        wide = b"".join(row[x:x + size] * factor for x in range(0, len(row), size))
        rows.extend([wide] * factor)
    return Picture(picture.width * factor, picture.height * factor, size, rows)


def widen(value, bits, wanted=8):
    """value, of `bits` bits, as `wanted` bits, its bits repeated from the top (5 bits abcde
    become abcdeabc) as render_frames, GDI and GPUs widen 5-6-5; fewer bits keep the top ones."""
    out, have = value, bits
    while have < wanted:
        out, have = out << bits | value, have + bits
    return out >> (have - wanted)


def word565(rgb):
    """The 5-6-5 word a 16-bit screen holds for an 8-bit colour."""
    red, green, blue = rgb
    return (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3


def rgb565(word):
    """A 5-6-5 word widened back to 8 bits a channel."""
    return tuple(widen(word >> shift & (1 << bits) - 1, bits) for shift, bits in FIELDS_565)


def read_png(path):
    """An 8-bit RGB, RGBA or palettised PNG without row filters or interlacing, as an RGB
    picture, or RGBA if it has alpha."""
    data = _read(path)
    if data[:8] != PNG_SIGNATURE:
        raise ValueError(path + ": not a PNG file")
    at, chunks = 8, collections.defaultdict(list)
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        chunks[kind].append(data[at + 8:at + 8 + length])
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", b"".join(chunks[b"IHDR"]))
    size = {2: 3, 6: 4, 3: 1}.get(colour)
    if depth != 8 or not size or interlace:
        raise ValueError(path + ": not 8-bit RGB, RGBA or palettised without interlacing")
    raw, stride, rows = zlib.decompress(b"".join(chunks[b"IDAT"])), 1 + size * width, []
    for y in range(height):
        if raw[y * stride] != 0:
            raise ValueError("%s: row %d has a filter" % (path, y))
        rows.append(raw[y * stride + 1:(y + 1) * stride])
    if size == 1:
        colours, alpha = b"".join(chunks[b"PLTE"]), b"".join(chunks[b"tRNS"])
        size = 4 if alpha else 3
        palette = [colours[3 * i:3 * i + 3] + (alpha[i:i + 1] or b"\xff")[:size - 3]
                   for i in range(len(colours) // 3)]
        rows = [b"".join(palette[i] for i in row) for row in rows]
    return Picture(width, height, size, rows)


def png_bytes(picture):
    """An RGB or RGBA picture as a PNG, every pixel kept: palettised (with the palette's alpha
    when there is any) if it has at most 256 colours; compressed at zlib's level 9."""
    size, colours = picture.size, {}
    for row in picture.rows:
        for x in range(0, len(row), size):
            colours.setdefault(row[x:x + size], len(colours))
    if len(colours) <= 256:
        colour_type, chunks = 3, [(b"PLTE", b"".join(colour[:3] for colour in colours))]
        if size == 4 and any(colour[3] != 255 for colour in colours):
            chunks.append((b"tRNS", bytes(colour[3] for colour in colours)))
        rows = [bytes(colours[row[x:x + size]] for x in range(0, len(row), size)) for row in picture.rows]
    else:
        colour_type, chunks, rows = {3: 2, 4: 6}[size], [], picture.rows
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, colour_type, 0, 0, 0)
    chunks = [(b"IHDR", header)] + chunks + [
        (b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows), 9)), (b"IEND", b"")]
    return PNG_SIGNATURE + b"".join(
        struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        for kind, body in chunks)


def read_bmp(path):
    """An uncompressed bottom-up bitmap of 8 bits (palettised) or 24 as an RGB picture."""
    data = _read(path)
    offset, info_size, width, height, _, bits, compression, _, _, _, colours = \
        struct.unpack_from("<10xIIiiHHI3II", data)
    if data[:2] != b"BM" or info_size < 40 or compression != 0 or bits not in (8, 24) or height <= 0:
        raise ValueError(path + ": not an uncompressed bottom-up bitmap of 8 or 24 bits")
    start = 14 + info_size
    if bits == 8:
        palette = [_swap_red_blue(data[start + 4 * i:start + 4 * i + 3]) for i in range(colours or 256)]
    stride, used = (width * bits // 8 + 3) & ~3, width * bits // 8
    rows = []
    for y in reversed(range(height)):
        row = data[offset + y * stride:offset + y * stride + used]
        rows.append(b"".join(palette[i] for i in row) if bits == 8 else _swap_red_blue(row))
    return Picture(width, height, 3, rows)


def bmp_bytes(picture, palette=None):
    """A picture as an uncompressed bottom-up bitmap: 24 bits of an RGB picture, or 8 bits of
    a picture of indices into palette, a list of (red, green, blue)."""
    quads = b"".join(bytes((blue, green, red, 0)) for red, green, blue in palette or [])
    rows = [row if palette else _swap_red_blue(row) for row in reversed(picture.rows)]
    pixels = b"".join(row + bytes(-len(row) % 4) for row in rows)
    offset = 14 + 40 + len(quads)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, picture.width, picture.height, 1, 8 if palette else 24, 0,
                       len(pixels), 2835, 2835, len(quads) // 4, 0)
    return header + info + quads + pixels


def read_ico(path):
    """The first image of an icon, of 24 or 32 bits with its mask, as an RGBA picture."""
    data = _read(path)
    reserved, kind, count = struct.unpack_from("<HHH", data)
    offset, = struct.unpack_from("<I", data, 6 + 12)
    header, width, double_height, _, bits = struct.unpack_from("<IiiHH", data, offset)
    if (reserved, kind) != (0, 1) or not count or bits not in (24, 32):
        raise ValueError(path + ": not an icon whose first image has 24 or 32 bits")
    height, step = double_height // 2, bits // 8
    colour_stride, mask_stride = (width * step + 3) & ~3, (width + 31) // 32 * 4
    colours = offset + header
    mask = colours + colour_stride * height
    rows = []
    for y in reversed(range(height)):  # bottom row first in the file
        colour_row = data[colours + y * colour_stride:colours + (y + 1) * colour_stride]
        mask_row = data[mask + y * mask_stride:mask + (y + 1) * mask_stride]
        row = bytearray()
        for x in range(width):
            blue, green, red = colour_row[step * x:step * x + 3]
            alpha = colour_row[step * x + 3] if step == 4 else 255
            row += bytes((red, green, blue, 0 if mask_row[x // 8] >> (7 - x % 8) & 1 else alpha))
        rows.append(bytes(row))
    return Picture(width, height, 4, rows)


def read_ppm(path):
    """A binary PPM of 8-bit channels as an RGB picture."""
    data = _read(path)
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not fields or fields.group(3) != b"255":
        raise ValueError(path + " is not a binary PPM of 8-bit colours")
    width, height, at = int(fields.group(1)), int(fields.group(2)), fields.end()
    return Picture(width, height, 3, [data[at + 3 * width * y:at + 3 * width * (y + 1)] for y in range(height)])


def ppm_bytes(picture):
    if picture.size != 3:
        raise ValueError("a PPM holds RGB pictures only")
    return b"P6\n%d %d\n255\n" % (picture.width, picture.height) + b"".join(picture.rows)


class Screenshot:
    """A screenshot of a TrueColor screen in X's window dump format (xwd)."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, self.stride = fields[7], fields[11], fields[12]
        self.masks = fields[14:17]
        colours = fields[19]
        if bits_per_pixel not in (16, 24, 32):
            raise ValueError("xwd: 16-, 24- and 32-bit pixels only, not %d" % bits_per_pixel)
        self.bytes = bits_per_pixel // 8
        self.byteorder = "little" if byte_order == 0 else "big"
        self.data = data[header_size + colours * 12:]
        self.channels = [(mask, (mask & -mask).bit_length() - 1, bin(mask).count("1")) for mask in self.masks]

    def pixel(self, x, y):
        """(red, green, blue), each widened to 8 bits."""
        at = y * self.stride + x * self.bytes
        value = int.from_bytes(self.data[at:at + self.bytes], self.byteorder)
        return tuple(widen((value & mask) >> shift, bits) for mask, shift, bits in self.channels)

    def black_outside(self, left, top, width, height):
        """The first pixel outside the rectangle that is not black, or None."""
        for y in range(self.height):
            row = self.data[y * self.stride:y * self.stride + self.width * self.bytes]
            if top <= y < top + height:
                parts = [(0, left), (left + width, self.width)]
            else:
                parts = [(0, self.width)]
            for x0, x1 in parts:
                part = row[x0 * self.bytes:x1 * self.bytes]
                if part.count(0) != len(part):
                    x = x0 + next(i for i, b in enumerate(part) if b) // self.bytes
                    return x, y
        return None

    def picture(self):
        return Picture(self.width, self.height, 3, [
            bytes(c for x in range(self.width) for c in self.pixel(x, y)) for y in range(self.height)])


def read_xwd(path):
    return Screenshot(_read(path))


def main(command=None, path=None, *args):
    if path is None:
        sys.exit(__doc__)
    if command == "ppm" and not args:
        sys.stdout.buffer.write(ppm_bytes(read_png(path)))
    elif command == "png" and len(args) == 1:
        with open(args[0], "wb") as out:
            out.write(png_bytes(read_xwd(path).picture()))
    elif command == "drawn" and not args:
        shot = read_xwd(path)
        left, top = (shot.width - 320) // 2, (shot.height - 240) // 2
        lit = sum(shot.pixel(left + x, top + y) != (0, 0, 0) for x in range(320) for y in range(240))
        print(lit * 100 // (320 * 240))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(*sys.argv[1:])
