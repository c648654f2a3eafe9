#!/usr/bin/env bash
# `nighttape play` in a window on a virtual display: a second of the first scene, then its
# last frame as a PNG of the window's size showing the first scene's camera background.
# Exit 77 (skipped) only when there is no xvfb-run to give it a display.
set -euo pipefail
runner=$1
content=$2
here=$(cd "$(dirname "$0")" && pwd)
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
PYTHONPATH="$here" python3 - "$shot" <<'PY'
import sys
from png_read import read_png
w, h, bpp, rows = read_png(sys.argv[1])
assert (w, h) == (640, 360), f"expected 640x360, got {w}x{h}"
assert bpp == 4, f"expected RGBA, got {bpp} channels"
corner = rows[4][4]
colours = {rows[y][x] for y in range(0, h, 4) for x in range(0, w, 4)}
# Start's camera clears to its dark blue around the logo and the fade darkens it from black: in
# the corner blue dominates and the frame is not the black of a window nothing was drawn in.
r, g, b, a = corner
assert a == 255, f"expected an opaque frame, got alpha {a}"
assert b > r and b > g and b >= 16, f"expected Start's blue background, got {(r, g, b)}"
print(f"window frame: {w}x{h}, {len(colours)} colours sampled")
PY
