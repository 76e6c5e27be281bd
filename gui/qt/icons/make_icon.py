#!/usr/bin/env python3
"""Draws the dialog program's icon: two small tables, base (blue) and
master (green), joined by an orange weld seam. Writes a 32 by 32 PNG, or the
Windows icon file with that image at 16, 32, 48 and 256 pixels (scaled from
the 32-pixel drawing: enlarged by whole pixels, reduced by averaging).

Usage: make_icon.py OUTPUT.png
       make_icon.py --ico OUTPUT.ico
"""
import struct
import sys
import zlib

SIZE = 32
BLUE = (40, 96, 200, 255)
GREEN = (40, 150, 80, 255)
ORANGE = (240, 140, 20, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def draw():
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]

    def table(x0, y0, w, h, colour):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                border = x in (x0, x0 + w - 1) or y in (y0, y0 + h - 1)
                header = y < y0 + 4
                grid = (y - y0) % 4 == 0 or (x - x0) % 5 == 0
                pixels[y][x] = colour if border or header or grid else WHITE

    table(1, 3, 16, 21, BLUE)
    table(15, 9, 16, 21, GREEN)
    for y in range(5, 29):
        for x in (14, 15, 16, 17):
            if (y + x) % 3:
                pixels[y][x] = ORANGE
    return pixels


def png(pixels):
    size = len(pixels)
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def enlarge(pixels, factor):
    return [[p for p in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def halve(pixels):
    """Each 2 by 2 block averaged, the colours weighted by their alpha."""
    out = []
    for y in range(0, len(pixels), 2):
        row = []
        for x in range(0, len(pixels), 2):
            block = [pixels[y][x], pixels[y][x + 1], pixels[y + 1][x], pixels[y + 1][x + 1]]
            alpha = sum(p[3] for p in block)
            if alpha == 0:
                row.append(CLEAR)
                continue
            colour = tuple((sum(p[i] * p[3] for p in block) + alpha // 2) // alpha for i in range(3))
            row.append(colour + ((alpha + 2) // 4,))
        out.append(row)
    return out


def dib(pixels):
    """An icon image in the bitmap form: the header, the colours bottom row
    first as BGRA, then the one-bit mask (set where fully transparent)."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colours + mask


def ico(pixels):
    """The four sizes Windows picks from: 16 and 48 (small and large icons
    at 100 % and 150 %), 32, and 256 as PNG, as Windows expects that size."""
    images = [(16, dib(halve(pixels))), (32, dib(pixels)),
              (48, dib(halve(enlarge(pixels, 3)))), (256, png(enlarge(pixels, 8)))]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for size, image in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32,
                                 len(image), offset + len(data))
        data += image
    return directory + data


if __name__ == "__main__":
    if sys.argv[1] == "--ico":
        with open(sys.argv[2], "wb") as out:
            out.write(ico(draw()))
    else:
        with open(sys.argv[1], "wb") as out:
            out.write(png(draw()))
