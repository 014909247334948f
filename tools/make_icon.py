#!/usr/bin/env python3
"""Writes the program's icon, a stylised IT8.7 target, as data/desktop/tqx.svg
and as a 256 x 256 data/desktop/tqx.png from one list of shapes, so the two
never drift apart. Needs only the standard library; run it again after
changing the design."""
import colorsys
import os
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4  # per pixel and axis: the PNG's anti-aliasing

INK = (29, 53, 87)
CARD = (246, 244, 238)


def hsv(h, s, v):
    return tuple(round(c * 255) for c in colorsys.hsv_to_rgb(h / 360.0, s, v))


def shapes():
    """(kind, geometry, colour) in painting order; kinds: rrect, rect, circle."""
    out = [("rrect", (12, 20, 244, 236, 20), INK), ("rrect", (18, 26, 238, 230, 15), CARD)]
    left, top, right, bottom, gap = 40, 44, 216, 156, 3
    columns, rows = 6, 4
    w, h = (right - left) / columns, (bottom - top) / rows
    for r in range(rows):
        for c in range(columns):
            colour = hsv(c * 60 + r * 8, 0.85 - 0.17 * r, 0.55 + 0.13 * r)
            x, y = left + c * w, top + r * h
            out.append(("rect", (x, y, x + w - gap, y + h - gap), colour))
    steps = 8
    sw = (right - left) / steps
    for i in range(steps):
        level = round(245 - i * 225 / (steps - 1))
        out.append(("rect", (left + i * sw, 166, left + (i + 1) * sw, 202), (level, level, level)))
    for cx, cy in ((30, 37), (226, 37), (226, 219)):
        out += [("circle", (cx, cy, 7), INK), ("circle", (cx, cy, 4), CARD),
                ("rect", (cx - 9, cy - 1, cx + 9, cy + 1), INK), ("rect", (cx - 1, cy - 9, cx + 1, cy + 9), INK)]
    return out


def svg(items):
    def fill(c):
        return "#%02x%02x%02x" % c
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % ((SIZE,) * 4)]
    for kind, g, c in items:
        if kind == "circle":
            lines.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (g[0], g[1], g[2], fill(c)))
        else:
            x0, y0, x1, y1 = g[:4]
            radius = ' rx="%g"' % g[4] if kind == "rrect" else ""
            lines.append('  <rect x="%g" y="%g" width="%g" height="%g"%s fill="%s"/>'
                         % (round(x0, 3), round(y0, 3), round(x1 - x0, 3), round(y1 - y0, 3), radius, fill(c)))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def covers(kind, g, x, y):
    if kind == "circle":
        return (x - g[0]) ** 2 + (y - g[1]) ** 2 <= g[2] ** 2
    x0, y0, x1, y1 = g[:4]
    if not (x0 <= x < x1 and y0 <= y < y1):
        return False
    if kind == "rect":
        return True
    r = g[4]
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def raster(items):
    n = SIZE * SAMPLES
    grid = [None] * (n * n)  # the colour of each sample, None: transparent
    for kind, g, colour in items:
        if kind == "circle":
            box = (g[0] - g[2], g[1] - g[2], g[0] + g[2], g[1] + g[2])
        else:
            box = g[:4]
        sx0, sy0 = max(int(box[0] * SAMPLES), 0), max(int(box[1] * SAMPLES), 0)
        sx1, sy1 = min(int(box[2] * SAMPLES) + 1, n), min(int(box[3] * SAMPLES) + 1, n)
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / SAMPLES
            row = sy * n
            for sx in range(sx0, sx1):
                if covers(kind, g, (sx + 0.5) / SAMPLES, y):
                    grid[row + sx] = colour
    pixels = bytearray()
    for py in range(SIZE):
        pixels.append(0)  # PNG filter: none
        for px in range(SIZE):
            total = [0, 0, 0]
            count = 0
            for sy in range(py * SAMPLES, (py + 1) * SAMPLES):
                for sx in range(px * SAMPLES, (px + 1) * SAMPLES):
                    c = grid[sy * n + sx]
                    if c:
                        count += 1
                        for k in range(3):
                            total[k] += c[k]
            if count:
                pixels += bytes(round(t / count) for t in total) + bytes([round(255 * count / SAMPLES ** 2)])
            else:
                pixels += b"\0\0\0\0"
    return bytes(pixels)


def png(pixels):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "desktop")
    items = shapes()
    with open(os.path.join(root, "tqx.svg"), "w") as f:
        f.write(svg(items))
    with open(os.path.join(root, "tqx.png"), "wb") as f:
        f.write(png(raster(items)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
