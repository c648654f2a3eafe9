#!/usr/bin/env bash
# One picture per scene of the build list, drawn offscreen by `nighttape shot` after the
# scene's opening fade: docs/screenshots/NAME.png. Needs a display; without one it runs under
# xvfb-run. Usage: scripts/screenshots.sh RUNNER [OUT_DIR] [SIZE] [SECONDS]
set -euo pipefail
runner=$1
out=${2:-docs/screenshots}
size=${3:-480x270}
at=${4:-2.5}
mkdir -p "$out"
display=()
if [ -z "${DISPLAY:-}" ]; then display=(xvfb-run -a -s "-screen 0 1024x768x24"); fi
scenes=$(sed -n 's/.*{"name": "\([^"]*\)", "file".*/\1/p' content/project.json)
for scene in $scenes; do
  "${display[@]}" "$runner" shot --content content --scene "$scene" --at "$at" --size "$size" \
    --out "$out/$scene.png" >/dev/null 2>"$out/.log" || {
    echo "screenshots: $scene failed:"
    cat "$out/.log"
  }
done
rm -f "$out/.log"
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
