#!/usr/bin/env bash
# `nighttape play` in a window on a virtual display: a second of the first scene, then its
# last frame as a PNG of the window's size showing the first scene's camera background.
# Exit 77 (skipped) only when there is no xvfb-run to give it a display.
set -euo pipefail
runner=$1
content=$2
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot=$work/frame.png
xvfb-run -a -s "-screen 0 1024x768x24" \
  "$runner" play --content "$content" --data "$work/data" --window 640x360 \
  --seconds 1 --screenshot "$shot"
python3 - "$shot" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, w, h = 8, b"", 0, 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        assert (depth, ctype) == (8, 6), f"expected 8-bit RGBA, got depth {depth} type {ctype}"
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
assert (w, h) == (640, 360), f"expected 640x360, got {w}x{h}"
raw = zlib.decompress(idat)
bpp, stride = 4, w * 4
prev = bytearray(stride)
colours = set()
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
    if y == 4:
        corner = bytes(line[16:20])
    if y % 4 == 0:
        for x in range(0, w, 4):
            colours.add(bytes(line[x * 4:x * 4 + 4]))
# Start's camera clears to its dark blue around the logo and the fade darkens it from black: in
# the corner blue dominates and the frame is not the black of a window nothing was drawn in.
r, g, b, a = corner
assert a == 255, f"expected an opaque frame, got alpha {a}"
assert b > r and b > g and b >= 16, f"expected Start's blue background, got {(r, g, b)}"
print(f"window frame: {w}x{h}, {len(colours)} colours sampled")
PY
