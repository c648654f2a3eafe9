#!/usr/bin/env bash
# The sound card gets the game's voices placed around the listener on the camera: a looping
# clip four metres to the right of the camera (turned to look along +x), in `nighttape play`
# with OpenAL's file writer for a sound card, comes out louder on the right than on the left.
# Two sources of a clip that has no file stay silent and the clip is reported once.
# Exit 77 (skipped) only when there is no xvfb-run to give it a display.
set -euo pipefail
runner=$1
fixture=$2
sounds=$3
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$fixture" "$work/content"
# The window draws with the game's own font, beside the content's sounds.
ln -s "$(cd "$sounds/.." && pwd)/fonts" "$work/content/fonts"
mkdir -p "$work/content/sounds"
cp "$sounds/drone.wav" "$work/content/sounds/"
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$work/out.wav" > "$work/alsoft.conf"
ALSOFT_CONF="$work/alsoft.conf" xvfb-run -a -s "-screen 0 1024x768x24" \
  "$runner" play --content "$work/content" --data "$work/data" --scene Sound --window 320x180 \
  --seconds 1 2>&1 | tee "$work/err.txt"
if grep -q "no sound" "$work/err.txt"; then echo "the file writer was not opened"; exit 1; fi
missing=$(grep -c 'sound clip "whisper" has no file' "$work/err.txt" || true)
[ "$missing" = 1 ] || { echo "expected the missing clip reported once, got $missing lines"; exit 1; }
python3 - "$work/out.wav" <<'PY'
import math, struct, sys
d = open(sys.argv[1], "rb").read()
pos, fmt, data = 12, None, b""
while pos < len(d) - 8:
    cid, n = struct.unpack("<4sI", d[pos:pos + 8])
    body = d[pos + 8:pos + 8 + n]
    if cid == b"fmt ": fmt = struct.unpack("<HHIIHH", body[:16])
    if cid == b"data": data = body
    pos += 8 + n + (n & 1)
channels, bits = fmt[1], fmt[5]
assert channels == 2, f"expected stereo output, got {channels} channels"
if bits == 32: s = struct.unpack(f"<{len(data) // 4}f", data)
elif bits == 16: s = [v / 32768 for v in struct.unpack(f"<{len(data) // 2}h", data)]
else: raise AssertionError(f"unexpected {bits}-bit output")
left, right = s[0::2], s[1::2]
rms = lambda xs: math.sqrt(sum(x * x for x in xs) / max(1, len(xs)))
l, r = rms(left), rms(right)
assert r > 0.001, f"expected the drone to be heard, got rms {r}"
assert r > 1.5 * l, f"expected the right channel louder: left {l:.4f}, right {r:.4f}"
print(f"sound to the right: left {l:.4f}, right {r:.4f}")
PY
