#!/usr/bin/env bash
# A photo taken in the window is a PNG of the screen's size showing what was drawn, and its
# count is stored: `nighttape play` on a green room with the photo camera held up; the key r
# is sent to the window (xdotool) once it is up; then IMG_0.png and "CountScreen" are read.
# The photo is then browsed (Return on the browser's icon): the window's last frame shows the
# photo's green pixels in the middle of the browser's red backdrop.
# Exit 77 (skipped) only when xvfb-run or xdotool is missing.
set -euo pipefail
runner=$1
fixture_src=$2
fonts=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool; do
  if ! command -v $tool >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The fixture draws its UI with the game's own font.
fixture=$work/content
cp -r "$fixture_src" "$fixture"
ln -s "$fonts" "$fixture/fonts"
cat > "$work/session.sh" <<SH
set -e
"$runner" play --content "$fixture" --data "$work/data" --scene Photo --window 320x180 \
  --seconds 5 --screenshot "$work/browsed.png" &
game=\$!
win=\$(timeout 60 xdotool search --sync --name "Night Tape" | head -1)
xdotool mousemove --window "\$win" 160 90
xdotool key --window "\$win" r
# Browse once the photo is written (the checks below fail if it never is).
for i in \$(seq 200); do [ -f "$work/data/IMG_0.png" ] && break; sleep 0.02; done
xdotool key --window "\$win" Return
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
PYTHONPATH="$here" python3 - "$work/browsed.png" <<'PY'
import sys
from png_read import read_png, mean_colour
w, h, bpp, rows = read_png(sys.argv[1])
assert (w, h) == (320, 180), f"expected the 320x180 window, got {w}x{h}"
# The shown photo covers the middle (160 x 90 of the canvas, 64 x 36 of the window); the
# backdrop the rest.
r, g, b = mean_colour(rows, 140, 78, 180, 102)
assert g > 150 and r < 80 and b < 100, f"expected the green photo in the middle, got {(r, g, b)}"
r2, g2, b2 = mean_colour(rows, 0, 0, 40, 30)
assert r2 > 150 and g2 < 60, f"expected the browser's red backdrop in the corner, got {(r2, g2, b2)}"
print(f"browsed: photo {tuple(round(v) for v in (r, g, b))} on {tuple(round(v) for v in (r2, g2, b2))}")
PY
