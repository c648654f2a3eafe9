#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  libbullet-dev librecast-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev
  libcli11-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  clang libclang-rt-14-dev
  # `nighttape play`: SDL2 for the window, OpenGL ES 3.0 on Mesa (llvmpipe without a GPU), and
  # Xvfb for the window test on a machine without a display.
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth
  # The renderer's text (the font itself ships in content/fonts).
  libfreetype-dev
  # `nighttape play`'s sound (OpenAL, clips read by libsndfile), movies (FFmpeg's libraries; the
  # ffmpeg tool makes the content's movies) and the developer's inspector (Dear ImGui).
  libopenal-dev libsndfile1-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  libavutil-dev ffmpeg libimgui-dev
  # The window test of the photo camera types its key with xdotool.
  xdotool
  # The window's mesh assets: glTF files read with tinygltf (header only).
  libtinygltf-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
