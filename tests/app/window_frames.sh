#!/usr/bin/env bash
# Pictures of the game drawn by `nighttape shot` (and, for "smoke", `nighttape play` in a window)
# on a virtual display, looked at pixel by pixel by frames_check.py. One process run per case:
#   logo          Start at 3 s: the logo in the middle of the view, the background around it
#   fade          Start at 3 s and at half darkness (6.5 s): the mean luminance halves
#   night_vision  night vision switched on: green dominates the picture
#   dissolve      a box half burnt away beside its whole twin: part of its pixels are gone;
#                 a radial fill of a quarter shows one quarter of its image
#   caption       a Russian UI caption: its glyphs are drawn, none is missing from the font
#   smoke         Level1 played in a window for 3 s of real time with scripted input
#   illumin       "Self-Illumin/Diffuse" beside plain "Diffuse" without lights: it glows
#   distort       a distorting shader drawn by a camera with "DISTORT_OFF" on and by one without
#   mesh          the content's doll drawn from its glTF file (its head, arms and legs apart);
#                 a broken and a missing mesh file draw nothing and are logged once each
#   skin          Level5's safe close-up: its abort button and help label in the colours,
#                 size and alignment of the level's overlay skin; again with the skin naming a
#                 missing font, which is logged once while the game's own font draws
# Exit 77 (skipped) only when there is no xvfb-run to give it a display.
set -euo pipefail
case_name=$1
runner=$2
content=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The fixture scene draws with the game's own font and textures.
frames=$work/frames
cp -r "$here/fixtures/frames" "$frames"
ln -s "$content/fonts" "$frames/fonts"
ln -s "$content/textures" "$frames/textures"
display() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
case $case_name in
  logo)
    display "$runner" shot --content "$content" --scene Start --at 3 --out "$work/a.png" \
      --size 640x360
    ;;
  fade)
    display "$runner" shot --content "$content" --scene Start --at 3 --out "$work/a.png" \
      --at 6.5 --out "$work/b.png" --size 320x180
    ;;
  night_vision)
    display "$runner" shot --content "$frames" --script "$frames/play/night_vision.play" \
      --at 0.5 --out "$work/a.png"
    ;;
  dissolve)
    display "$runner" shot --content "$frames" --at 0.2 --out "$work/a.png"
    ;;
  caption)
    display "$runner" shot --content "$frames" --script "$frames/play/caption.play" \
      --at 0.5 --out "$work/a.png" 2>"$work/stderr" || { cat "$work/stderr"; exit 1; }
    cat "$work/stderr"
    if grep -q "no glyph" "$work/stderr"; then echo "the font lacks glyphs of the caption"; exit 1; fi
    ;;
  illumin | distort)
    shaders=$work/shaders
    cp -r "$here/fixtures/shaders" "$shaders"
    ln -s "$content/fonts" "$shaders/fonts"
    ln -s "$content/textures" "$shaders/textures"
    scene=Illumin
    if [ "$case_name" = distort ]; then scene=Distort; fi
    display "$runner" shot --content "$shaders" --scene $scene --at 0.5 --out "$work/a.png"
    ;;
  mesh)
    meshes=$work/meshes
    cp -r "$here/fixtures/meshes" "$meshes"
    ln -s "$content/fonts" "$meshes/fonts"
    mkdir "$meshes/meshes"
    cp "$content/meshes/doll.gltf" "$meshes/meshes/"
    printf '{"asset": {"version": "2.0"}, "buffers": [{"byteLength": 8, "uri": "dat' \
      >"$meshes/meshes/broken.gltf"
    display "$runner" shot --content "$meshes" --at 0.1 --out "$work/a.png" --at 0.3 --size 640x360 \
      --out "$work/b.png" 2>"$work/stderr" || { cat "$work/stderr"; exit 1; }
    cat "$work/stderr"
    for name in broken missing; do
      n=$(grep -c "mesh \"$name\" cannot be drawn" "$work/stderr" || true)
      if [ "$n" != 1 ]; then echo "expected mesh \"$name\" logged once, got $n"; exit 1; fi
    done
    ;;
  skin)
    display "$runner" shot --content "$content" --scene Level5 --script "$here/skin_closeup.play" \
      --at 3.4 --out "$work/a.png"
    # The same skin naming a font file that is not there: said once, and the game's own font
    # draws the same texts in the skin's colours and sizes.
    fallback=$work/fallback
    mkdir -p "$fallback/content"
    for f in "$content"/*; do ln -s "$f" "$fallback/content/"; done
    rm "$fallback/content/assets.json"
    sed 's/"name": "safe_closeup", "font": "DejaVuSans.ttf"/"name": "safe_closeup", "font": "missing.ttf"/' \
      "$content/assets.json" >"$fallback/content/assets.json"
    grep -q '"font": "missing.ttf"' "$fallback/content/assets.json"
    display "$runner" shot --content "$fallback/content" --scene Level5 \
      --script "$here/skin_closeup.play" --at 3.4 --out "$fallback/a.png" 2>"$work/stderr" ||
      { cat "$work/stderr"; exit 1; }
    cat "$work/stderr"
    n=$(grep -c 'font "missing.ttf" cannot be used' "$work/stderr" || true)
    if [ "$n" != 1 ]; then echo "expected the missing font logged once, got $n"; exit 1; fi
    python3 "$here/frames_check.py" skin "$fallback"
    ;;
  smoke)
    # Real time: W walks, a drag in the look area turns, Escape is the back key at the end.
    display "$runner" play --content "$content" --data "$work/data" --scene Level1 \
      --window 640x360 --seconds 3 --screenshot "$work/a.png" --script "$here/smoke_input.play"
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
python3 "$here/frames_check.py" "$case_name" "$work"
