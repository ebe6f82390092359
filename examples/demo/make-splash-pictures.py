#!/usr/bin/env python3
"""Writes the demo package's splash pictures (logo/logo.png, logo/tips.png, logo/bg.png).

Plain RGBA PNGs drawn from simple shapes; run it again to remake them.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "v1", "package", "logo")


def png(width, height, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height)
    )

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def logo(x, y):
    # A ring in the middle of a transparent square.
    d = ((x - 31.5) ** 2 + (y - 31.5) ** 2) ** 0.5
    return (230, 160, 40, 255) if 18 <= d <= 28 else (0, 0, 0, 0)


def tips(x, y):
    # A bar of five light blocks on a dark strip.
    inside = 4 <= y < 20 and (x % 40) >= 6
    return (240, 240, 240, 255) if inside else (30, 30, 40, 200)


def bg(x, y):
    # A vertical gradient.
    return (20, 30 + y * 4, 60 + y * 6, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, size, pixel in (("logo.png", (64, 64), logo), ("tips.png", (200, 24), tips),
                              ("bg.png", (32, 18), bg)):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png(size[0], size[1], pixel))


if __name__ == "__main__":
    main()
