#!/usr/bin/env python3
"""Draws the programs' 32 x 32 application icon, in 32-bit colour, as MAINICON.png."""
import struct
import sys
import zlib

SIZE = 32


def pixel(x, y):
    # A rounded blue tile holding a small window: title bar, frame and a button.
    r = 5
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    if 5 <= x <= 26 and 7 <= y <= 25:
        if y <= 10:
            return (255, 200, 40, 255)      # title bar
        if x in (5, 26) or y == 25:
            return (255, 255, 255, 255)     # frame
        if 15 <= x <= 23 and 19 <= y <= 22:
            return (90, 90, 90, 255)        # the button
        return (236, 236, 236, 255)         # client area
    return (30, 90, 170, 255)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
with open(sys.argv[1] if len(sys.argv) > 1 else "MAINICON.png", "wb") as f:
    f.write(png(SIZE, SIZE, rows))
