"""Reads a PNG written by the game (8-bit RGB or RGBA, not interlaced) into rows of pixels
(tuples of 3 or 4 channels, as the file has them), with the standard library only. Used by the
window tests."""
import struct
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    pos, idat, w, h, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and ctype in (2, 6) and interlace == 0, \
                f"expected 8-bit RGB or RGBA, got depth {depth} type {ctype}"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = w * bpp
    prev = bytearray(stride)
    rows = []
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
            else: assert f == 0, f"bad PNG filter {f}"
        prev = line
        rows.append([tuple(line[x * bpp:(x + 1) * bpp]) for x in range(w)])
    return w, h, bpp, rows


def mean_colour(rows, x0, y0, x1, y1):
    n, s = 0, [0, 0, 0]
    for y in range(y0, y1):
        for x in range(x0, x1):
            for k in range(3):
                s[k] += rows[y][x][k]
            n += 1
    return tuple(v / n for v in s)
