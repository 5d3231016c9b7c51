#!/usr/bin/env python3
"""Writes host/resources/varn.ico: a rounded violet square with a cream check mark.

Only the standard library is used. Every size is drawn from distance fields (anti-aliased)
and stored as a PNG entry, which Windows Vista and later read in icon files.
Run: python3 scripts/make_icon.py
"""
import math
import pathlib
import struct
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
BACKGROUND = (0x67, 0x50, 0xA4)
MARK = (0xFB, 0xF8, 0xF4)


def rounded_square_distance(x, y, half, radius):
    qx = abs(x) - (half - radius)
    qy = abs(y) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def coverage(distance, pixel):
    # distance < 0 is inside; one pixel of soft edge
    return max(0.0, min(1.0, 0.5 - distance / pixel))


def render(size):
    pixel = 2.0 / size  # drawing space is [-1, 1] on both axes
    check = ((-0.42, 0.02), (-0.12, 0.32), (0.45, -0.3))
    stroke = 0.11
    rows = []
    for row in range(size):
        line = bytearray([0])  # PNG filter type: none
        for col in range(size):
            x = (col + 0.5) * pixel - 1.0
            y = (row + 0.5) * pixel - 1.0
            body = coverage(rounded_square_distance(x, y, 0.94, 0.3), pixel)
            mark_distance = min(segment_distance(x, y, *check[0], *check[1]),
                                segment_distance(x, y, *check[1], *check[2])) - stroke
            mark = coverage(mark_distance, pixel) * body
            colour = [round(b * (1 - mark) + m * mark) for b, m in zip(BACKGROUND, MARK)]
            line += bytes(colour + [round(255 * body)])
        rows.append(bytes(line))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dimension = 0 if size >= 256 else size  # 0 means 256
        out += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main():
    target = pathlib.Path(__file__).resolve().parent.parent / "host" / "resources" / "varn.ico"
    target.write_bytes(ico([(size, render(size)) for size in SIZES]))
    print(f"wrote {target}")


if __name__ == "__main__":
    main()
