#!/usr/bin/env bash
# A movie's first picture is on the screen while it plays: `nighttape play` on a scene that
# starts the shipped "ed_1024_512kb.mp4" (a dark red picture) over a blue camera background;
# the frame at half a second is red where the room would be blue.
# Exit 77 (skipped) only when there is no xvfb-run to give it a display.
set -euo pipefail
runner=$1
fixture=$2
movies=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$fixture" "$work/content"
# The window draws with the game's own font, beside the content's movies.
ln -s "$(cd "$movies/.." && pwd)/fonts" "$work/content/fonts"
mkdir -p "$work/content/movies"
cp "$movies/ed_1024_512kb.mp4" "$work/content/movies/"
xvfb-run -a -s "-screen 0 1024x768x24" \
  "$runner" play --content "$work/content" --data "$work/data" --scene Movie --window 320x180 \
  --seconds 0.5 --screenshot "$work/frame.png"
PYTHONPATH="$here" python3 - "$work/frame.png" <<'PY'
import sys
from png_read import read_png, mean_colour
w, h, _, rows = read_png(sys.argv[1])
assert (w, h) == (320, 180), f"expected 320x180, got {w}x{h}"
r, g, b = mean_colour(rows, w // 4, h // 4, 3 * w // 4, 3 * h // 4)
# The movie's picture is (140, 26, 26); the room behind it (26, 51, 204).
assert r > 100 and g < 60 and b < 60, f"expected the movie's dark red, got {(r, g, b)}"
print(f"movie frame on screen: mean {tuple(round(v) for v in (r, g, b))}")
PY
