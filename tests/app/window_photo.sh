#!/usr/bin/env bash
# A photo taken in the window is a PNG of the screen's size showing what was drawn, and its
# count is stored: `nighttape play` on a green room with the photo camera held up; the key r
# is sent to the window (xdotool) once it is up; then IMG_0.png and "CountScreen" are read.
# Exit 77 (skipped) only when xvfb-run or xdotool is missing.
set -euo pipefail
runner=$1
fixture=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool; do
  if ! command -v $tool >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$fixture" "$work/content"
# The window draws its text with the shipped font.
cp -r "$(dirname "$0")/../../content/fonts" "$work/content/"
cat > "$work/session.sh" <<SH
set -e
"$runner" play --content "$work/content" --data "$work/data" --scene Photo --window 320x180 \
  --seconds 3 &
game=\$!
win=\$(xdotool search --sync --name "Night Tape" | head -1)
xdotool mousemove --window "\$win" 160 90
xdotool key --window "\$win" r
wait \$game
SH
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh"
photo=$work/data/IMG_0.png
test -f "$photo" || { echo "no photo at $photo"; ls -la "$work/data"; exit 1; }
count=$("$runner" prefs --data "$work/data" get CountScreen)
[ "$count" = 1 ] || { echo "expected CountScreen 1, got '$count'"; exit 1; }
PYTHONPATH="$here" python3 - "$photo" <<'PY'
import sys
from png_read import read_png, mean_colour
w, h, bpp, rows = read_png(sys.argv[1])
assert (w, h) == (320, 180), f"expected a photo of the 320x180 screen, got {w}x{h}"
assert bpp == 3, "a photo has no transparency"
r, g, b = mean_colour(rows, 0, 0, w, h)
assert g > 150 and r < 80 and b < 100, f"expected the green room, got {(r, g, b)}"
print(f"photo: {w}x{h}, mean {tuple(round(v) for v in (r, g, b))}")
PY
