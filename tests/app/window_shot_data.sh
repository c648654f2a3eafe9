#!/usr/bin/env bash
# `nighttape shot --data DIR` runs the game on that data folder: a script takes a photo of the
# green room (R) and browses it (Return); IMG_0.png and its count land in DIR, and the frame
# shows the photo, drawn from its pixels, in the middle of the browser's red backdrop.
# Exit 77 (skipped) only when there is no xvfb-run to give it a display.
set -euo pipefail
runner=$1
fixture_src=$2
fonts=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The fixture draws its UI with the game's own font.
fixture=$work/content
cp -r "$fixture_src" "$fixture"
ln -s "$fonts" "$fixture/fonts"
xvfb-run -a -s "-screen 0 1024x768x24" "$runner" shot --content "$fixture" --data "$work/data" \
  --scene Photo --script "$fixture/play/browse.play" --at 1 --out "$work/a.png" --size 320x180
photo=$work/data/IMG_0.png
test -f "$photo" || { echo "no photo at $photo"; ls -la "$work/data" || true; exit 1; }
count=$("$runner" prefs --data "$work/data" get CountScreen)
[ "$count" = 1 ] || { echo "expected CountScreen 1 in the given data folder, got '$count'"; exit 1; }
PYTHONPATH="$here" python3 - "$photo" "$work/a.png" <<'PY'
import sys
from png_read import read_png, mean_colour
w, h, _, rows = read_png(sys.argv[1])
assert (w, h) == (320, 180), f"expected a photo of the 320x180 screen, got {w}x{h}"
r, g, b = mean_colour(rows, 0, 0, w, h)
assert g > 150 and r < 80 and b < 100, f"expected a photo of the green room, got {(r, g, b)}"
w, h, _, rows = read_png(sys.argv[2])
# The shown photo: 160 x 90 of the canvas, 64 x 36 pixels in the middle of the frame.
mid = mean_colour(rows, 140, 78, 180, 102)
corner = mean_colour(rows, 0, 0, 40, 30)
assert mid[1] > 150 and mid[0] < 80, f"expected the green photo in the middle, got {mid}"
assert corner[0] > 150 and corner[1] < 60, f"expected the red backdrop in the corner, got {corner}"
print(f"shot --data: photo and count in the data folder; browsed photo {tuple(map(round, mid))}")
PY
