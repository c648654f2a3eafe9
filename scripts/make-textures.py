#!/usr/bin/env python3
"""Writes the game's grey-box textures into content/textures/ as small PNGs.

Every texture is made from a fixed seed, so running this again gives the same files:
  concrete, wood, wallpaper, rust  surfaces of the levels (128 x 128, tiling)
  logo                             the start-up logo (512 x 256): a tape cassette
  dissolve_noise                   the burn-away pattern of the dissolve shader (256 x 256)
  black, white                     the flat 4 x 4 textures the fade and the overlay use
Usage: scripts/make-textures.py [OUT_DIR]   (default: content/textures)
"""
import math
import os
import random
import struct
import sys
import zlib


def write_png(path, w, h, rows, channels):
    """rows: list of bytes, one per row, `channels` bytes a pixel (1 grey, 3 RGB, 4 RGBA)."""
    ctype = {1: 0, 3: 2, 4: 6}[channels]
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, ctype, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def value_noise(w, h, cell, rnd):
    """Smooth noise in 0..1 that tiles: a grid of random values, interpolated."""
    gw, gh = w // cell, h // cell
    grid = [[rnd.random() for _ in range(gw)] for _ in range(gh)]

    def at(x, y):
        fx, fy = x / cell, y / cell
        x0, y0 = int(fx), int(fy)
        tx, ty = fx - x0, fy - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = grid[y0 % gh][x0 % gw]
        b = grid[y0 % gh][(x0 + 1) % gw]
        c = grid[(y0 + 1) % gh][x0 % gw]
        d = grid[(y0 + 1) % gh][(x0 + 1) % gw]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty

    return [[at(x, y) for x in range(w)] for y in range(h)]


def fractal(w, h, cells, rnd):
    layers = [value_noise(w, h, c, rnd) for c in cells]
    total = sum(1 / (i + 1) for i in range(len(cells)))
    return [[sum(l[y][x] / (i + 1) for i, l in enumerate(layers)) / total for x in range(w)]
            for y in range(h)]


def clamp(v):
    return max(0, min(255, int(v)))


def rgb_rows(w, h, fn):
    rows = []
    for y in range(h):
        r = bytearray()
        for x in range(w):
            r.extend(clamp(c) for c in fn(x, y))
        rows.append(r)
    return rows


def concrete(rnd):
    n = fractal(128, 128, [32, 16, 8, 4], rnd)
    speck = [[rnd.random() for _ in range(128)] for _ in range(128)]

    def px(x, y):
        v = 70 + n[y][x] * 70 - (30 if speck[y][x] > 0.985 else 0)
        return v, v, v * 0.97

    return rgb_rows(128, 128, px)


def wood(rnd):
    n = fractal(128, 128, [64, 16, 4], rnd)

    def px(x, y):
        grain = math.sin((x + n[y][x] * 40) * 0.45) * 0.5 + 0.5
        plank = 0.6 if y % 32 == 0 else 1.0
        v = (0.55 + 0.3 * grain + 0.2 * n[y][x]) * plank
        return 110 * v, 72 * v, 42 * v

    return rgb_rows(128, 128, px)


def wallpaper(rnd):
    n = fractal(128, 128, [32, 8], rnd)

    def px(x, y):
        stripe = 1.0 if (x // 8) % 4 == 0 else 0.85
        # A small diamond motif between the stripes.
        cx, cy = (x % 32) - 20, (y % 32) - 16
        motif = 0.8 if abs(cx) + abs(cy) < 5 else 1.0
        stain = 0.75 + 0.25 * n[y][x]
        v = stripe * motif * stain
        return 120 * v, 108 * v, 78 * v

    return rgb_rows(128, 128, px)


def rust(rnd):
    n = fractal(128, 128, [32, 16, 8, 4], rnd)
    m = fractal(128, 128, [16, 4], rnd)

    def px(x, y):
        t = n[y][x]
        if m[y][x] > 0.55:  # bare metal patches
            v = 60 + 40 * t
            return v, v * 0.95, v * 0.9
        return 90 + 80 * t, 40 + 35 * t, 20 + 10 * t

    return rgb_rows(128, 128, px)


def logo(_rnd):
    # A cassette: a dark body, a pale label, two reels; transparent around it.
    w, h = 512, 256

    def px(x, y):
        inside = 40 <= x < 472 and 28 <= y < 228
        if not inside:
            return 0, 0, 0, 0
        for rx in (176, 336):
            d = math.hypot(x - rx, y - 128)
            if d < 18:
                return 20, 20, 20, 255
            if d < 44:
                return 200, 200, 190, 255
        if 80 <= x < 432 and 56 <= y < 200:
            # The label with a red stripe across.
            if 70 <= y < 90:
                return 190, 30, 30, 255
            return 230, 225, 205, 255
        return 35, 35, 40, 255

    rows = []
    for y in range(h):
        r = bytearray()
        for x in range(w):
            r.extend(px(x, y))
        rows.append(r)
    return rows


def dissolve_noise(rnd):
    n = fractal(256, 256, [64, 32, 16, 8], rnd)
    return [bytearray(clamp(v * 255) for v in row) for row in n]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")
    os.makedirs(out, exist_ok=True)
    made = [
        ("concrete", 128, 128, 3, concrete),
        ("wood", 128, 128, 3, wood),
        ("wallpaper", 128, 128, 3, wallpaper),
        ("rust", 128, 128, 3, rust),
        ("logo", 512, 256, 4, logo),
        ("dissolve_noise", 256, 256, 1, dissolve_noise),
    ]
    for i, (name, w, h, ch, fn) in enumerate(made):
        write_png(os.path.join(out, name + ".png"), w, h, fn(random.Random(1000 + i)), ch)
    for name, v in (("black", 0), ("white", 255)):
        write_png(os.path.join(out, name + ".png"), 4, 4, [bytes([v] * 12)] * 4, 3)
    print(f"textures written to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
