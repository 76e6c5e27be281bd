#!/usr/bin/env python3
"""Draws the dialog program's icon: two small tables, base (blue) and
master (green), joined by an orange weld seam. Writes a 32 by 32 PNG.

Usage: make_icon.py OUTPUT.png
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
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(png(draw()))
