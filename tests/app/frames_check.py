#!/usr/bin/env python3
"""Looks at the pictures window_frames.sh took: frames_check.py CASE FOLDER (a.png, b.png)."""
import os
import struct
import sys
import zlib


def read_png(path):
    """8-bit RGBA PNG -> (w, h, rows of (r, g, b, a) tuples)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert (depth, ctype) == (8, 6), f"expected 8-bit RGBA, got {depth} {ctype}"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride, bpp = w * 4, 4
    prev = bytearray(stride)
    rows = []
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            else:
                assert f == 0, f"bad PNG filter {f}"
        prev = line
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(w)])
    return w, h, rows


def luma(p):
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]


def mean(values):
    values = list(values)
    return sum(values) / len(values)


def near(p, q, tol=40):
    return all(abs(a - b) <= tol for a, b in zip(p[:3], q[:3]))


def every(rows):
    return [p for row in rows for p in row]


def is_red(p):
    return p[0] > p[1] + 60 and p[0] > p[2] + 60


def main():
    case, folder = sys.argv[1], sys.argv[2]
    w, h, px = read_png(os.path.join(folder, "a.png"))
    assert all(p[3] == 255 for p in px[h // 2]), "expected an opaque picture"
    if case == "logo":
        # The cassette logo, 4 x 2 units at 5 m, fills the middle of the view: its pale label
        # in the centre, the two dark reel hubs 39 px either side (at 640 x 360), Start's blue
        # background around it.
        assert (w, h) == (640, 360), f"expected 640x360, got {w}x{h}"
        label, hub = (230, 225, 205), (20, 20, 20)
        centre = px[180][320]
        assert near(centre, label), f"expected the logo's label in the centre, got {centre}"
        for x in (281, 359):
            assert near(px[180][x], hub, 25), f"expected a reel hub at x {x}, got {px[180][x]}"
        for x, y in ((20, 20), (620, 20), (20, 340), (620, 340), (320, 20)):
            p = px[y][x]
            assert p[2] > p[0] and p[2] > p[1] and p[2] > 60, f"expected background at {x},{y}: {p}"
        print(f"logo: label {centre} in the centre, hubs at 281 and 359")
    elif case == "fade":
        # At 6 s the start-up darkens at speed 0.5, on each of the frame's two overlay passes
        # (layout and repaint): alpha 1/60 a frame, half after 30 frames, at 6.5 s.
        _, _, dark = read_png(os.path.join(folder, "b.png"))
        lit, half = mean(map(luma, every(px))), mean(map(luma, every(dark)))
        ratio = half / lit
        assert 0.4 <= ratio <= 0.6, f"expected half the luminance, got {half:.1f}/{lit:.1f}"
        print(f"fade: mean luminance {lit:.1f} -> {half:.1f} (x{ratio:.2f})")
    elif case == "night_vision":
        # A grey background and a red box: without the filter red and grey; with it green.
        all_px = every(px)
        r, g, b = (mean(p[i] for p in all_px) for i in range(3))
        assert g > 1.5 * r and g > 1.5 * b, f"expected green to dominate, got {r:.0f} {g:.0f} {b:.0f}"
        assert not any(is_red(p) for p in all_px), "the red box still shows red"
        print(f"night vision: mean rgb {r:.0f} {g:.0f} {b:.0f}")
    elif case == "dissolve":
        # Two equal red boxes; the right one burns at power 0.5: it lost part of its pixels,
        # not all.
        left = sum(is_red(p) for row in px for p in row[:w // 2])
        right = sum(is_red(p) for row in px for p in row[w // 2:])
        assert left > 0.05 * w * h, f"the whole box has only {left} pixels"
        assert 0.1 * left < right < 0.9 * left, f"expected part of {left} pixels, got {right}"
        # The dial in the bottom left corner (40 x 40), filled a quarter clockwise from the
        # top: only its top right quarter is white.
        white = lambda x, y: min(px[y][x][:3]) > 240
        quarters = {"top right": (30, h - 30), "top left": (10, h - 30),
                    "bottom left": (10, h - 10), "bottom right": (30, h - 10)}
        drawn = {k for k, (x, y) in quarters.items() if white(x, y)}
        assert drawn == {"top right"}, f"expected the dial's top right quarter, got {drawn}"
        print(f"dissolve: {right} of {left} pixels remain; the dial shows its top right quarter")
    elif case == "caption":
        # White glyphs over the top 40 px of a grey picture: ink in several separate letters,
        # nothing white between the caption's band and the dial in the bottom left corner.
        band = [row[40:w - 40] for row in px[:40]]
        ink = sum(1 for row in band for p in row if min(p[:3]) > 220)
        columns = [any(min(row[x][:3]) > 220 for row in band) for x in range(len(band[0]))]
        runs = sum(1 for i, c in enumerate(columns) if c and (i == 0 or not columns[i - 1]))
        assert ink > 150, f"expected the caption's glyphs, got {ink} bright pixels"
        assert runs >= 10, f"expected the caption's letters apart, got {runs} runs of ink"
        below = sum(1 for row in px[50:h - 45] for p in row if min(p[:3]) > 220)
        assert below == 0, f"{below} bright pixels below the caption"
        print(f"caption: {ink} bright pixels in {runs} letters")
    elif case == "illumin":
        # Two equal red boxes on black, no light: the plain one only has the ambient floor, the
        # self-illuminated one its full colour.
        def box(half):
            return [p for row in px for p in (row[:w // 2] if half == 0 else row[w // 2:])
                    if p[0] > 10]
        dim, lit = box(0), box(1)
        assert len(dim) > 0.05 * w * h and len(lit) > 0.05 * w * h, \
            f"expected both boxes, got {len(dim)} and {len(lit)} pixels"
        r_dim, r_lit = mean(p[0] for p in dim), mean(p[0] for p in lit)
        assert r_lit > 2 * r_dim and r_lit > 180, f"expected the glow, got red {r_lit:.0f} vs {r_dim:.0f}"
        print(f"illumin: red {r_lit:.0f} glowing vs {r_dim:.0f} plain")
    elif case == "distort":
        # The same red unlit box twice: the left one, drawn while "DISTORT_OFF" is on, keeps its
        # colour; the right one's colour is shifted toward blue in bands.
        def reddish(p):
            return p[0] > p[1] + 60 and p[0] > 150
        left = [p for row in px for p in row[:w // 2] if reddish(p)]
        right = [p for row in px for p in row[w // 2:] if reddish(p)]
        assert len(left) > 0.05 * w * h and len(right) > 0.05 * w * h, \
            f"expected both boxes, got {len(left)} and {len(right)} pixels"
        shifted = lambda p: p[2] > 50
        assert not any(shifted(p) for p in left), "the box drawn with DISTORT_OFF is distorted"
        n = sum(shifted(p) for p in right)
        assert n > 0.2 * len(right), f"expected the right box distorted, {n} of {len(right)} pixels"
        print(f"distort: {n} of {len(right)} pixels shifted without the keyword, none with it")
    elif case == "mesh":
        # The green doll in the left half: one run of green across its head, three across its
        # arms and body, two across its legs (its bounding box would be one run everywhere).
        # The right half, where the broken and missing meshes stand, shows only background.
        green = lambda p: p[1] > p[0] + 60 and p[1] > p[2] + 60
        def runs(y):
            row = [green(p) for p in px[y][:w // 2]]
            return sum(1 for i, g in enumerate(row) if g and (i == 0 or not row[i - 1]))
        ys = [y for y in range(h) if any(green(p) for p in px[y][:w // 2])]
        assert len(ys) > h // 4, f"expected the doll's pixels, got {len(ys)} rows of green"
        top, bottom = ys[0], ys[-1]
        span = bottom - top
        counts = {name: runs(top + int(span * f)) for name, f in
                  (("head", 0.1), ("arms", 0.45), ("legs", 0.85))}
        assert counts == {"head": 1, "arms": 3, "legs": 2}, f"expected the doll's shape: {counts}"
        right = sum(green(p) for row in px for p in row[w // 2:])
        assert right == 0, f"{right} green pixels where the broken meshes stand"
        print(f"mesh: doll rows {top}..{bottom}, runs {counts}; nothing drawn for the broken files")
    elif case == "skin":
        # The safe's skin "safe_closeup" at 1280 x 720. The abort button (10, 10, 160 x 60): its
        # caption in the skin's warm white at 30 pixels, taller than the default 18 would be.
        assert (w, h) == (1280, 720), f"expected 1280x720, got {w}x{h}"
        bright = lambda p: min(p[:3]) > 150
        button = [row[10:170] for row in px[10:70]]
        ink = [p for row in button for p in row if bright(p)]
        assert len(ink) > 100, f"expected the abort caption, got {len(ink)} bright pixels"
        brightest = max(ink, key=luma)
        assert near(brightest, (255, 237, 204), 25), f"expected warm white text, got {brightest}"
        rows = sum(1 for row in button if any(bright(p) for p in row))
        assert rows >= 18, f"expected the caption 30 pixels high, it spans {rows} rows"
        # The help label over the bottom 100 pixels: a dark panel (darker than the view just
        # above it), three or more lines of text, each centred.
        band = px[h - 100:]
        above = mean(luma(p) for row in px[h - 130:h - 105] for p in row[300:1000])
        panel = mean(luma(p) for row in band for p in row[300:1000] if not bright(p))
        assert panel < above, f"expected the label's dark panel, {panel:.1f} vs {above:.1f} above"
        lit = [any(bright(p) for p in row) for row in band]
        lines = sum(1 for i, l in enumerate(lit) if l and (i == 0 or not lit[i - 1]))
        assert lines >= 3, f"expected the help text in lines, got {lines}"
        xs = [x for row in band for x, p in enumerate(row) if bright(p)]
        left, right = min(xs), max(xs)
        assert left > 12 and abs(left - (w - 1 - right)) < 40, \
            f"expected centred text inside the padding, got columns {left}..{right}"
        print(f"skin: caption {brightest[:3]} over {rows} rows; help in {lines} lines, "
              f"columns {left}..{right}, panel {panel:.1f} under {above:.1f}")
    elif case == "smoke":
        assert (w, h) == (640, 360), f"expected 640x360, got {w}x{h}"
        colours = {p[:3] for row in px[::4] for p in row[::4]}
        assert len(colours) > 20, f"expected a drawn level, got {len(colours)} colours"
        print(f"smoke: {len(colours)} colours in the last frame")
    else:
        sys.exit(f"unknown case {case}")


if __name__ == "__main__":
    main()
