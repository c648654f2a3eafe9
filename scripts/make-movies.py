#!/usr/bin/env python3
"""Makes the content's movies: one tiny MP4 (160 x 90, 10 pictures a second, at most 3 seconds,
a low tone for its sound) in content/movies/ for every movie of the "movies" section of
content/assets.json, and always "ed_1024_512kb.mp4". Each movie is a plain colour picked from
its name (the ending credits a dark red) that fades out, so a window shows which one plays.
Needs the ffmpeg tool (scripts/install-deps.sh installs it). Run it again after adding movies.

    python3 scripts/make-movies.py [--content DIR]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import zlib

ALWAYS = ["ed_1024_512kb.mp4"]
MAX_SECONDS = 3.0
# Fixed colours where a test or a player needs to know the picture.
COLOURS = {"ed_1024_512kb.mp4": "0x8c1a1a"}


def load_json(path):
    import json
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"^\s*//.*$", "", text, flags=re.M)  # the content's line comments
    return json.loads(text)


def plain_name(name):
    return bool(name) and name not in (".", "..") and not re.search(r"[/\\:\0]", name)


def colour(name):
    if name in COLOURS:
        return COLOURS[name]
    h = zlib.crc32(name.encode("utf-8"))
    return "0x%02x%02x%02x" % (40 + h % 100, 40 + (h >> 8) % 100, 40 + (h >> 16) % 100)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "content"))
    args = ap.parse_args()
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        sys.exit("make-movies: no ffmpeg tool (run scripts/install-deps.sh)")
    assets = load_json(os.path.join(args.content, "assets.json"))
    movies = {name: MAX_SECONDS for name in ALWAYS}
    for m in assets.get("movies", []):
        movies[m.get("name", "")] = min(MAX_SECONDS, max(0.5, float(m.get("length", 1))))
    folder = os.path.join(args.content, "movies")
    os.makedirs(folder, exist_ok=True)
    made = 0
    for name, seconds in sorted(movies.items()):
        if not plain_name(name):
            print(f"make-movies: skipped movie {name!r}: not a plain file name", file=sys.stderr)
            continue
        fade = max(0.0, seconds - 0.8)
        cmd = [ffmpeg, "-v", "error", "-y",
               "-f", "lavfi", "-i", f"color=c={colour(name)}:s=160x90:r=10:d={seconds}",
               "-f", "lavfi", "-i", f"sine=frequency=110:sample_rate=22050:duration={seconds}",
               "-vf", f"fade=t=out:st={fade}:d=0.8", "-af", "volume=0.3",
               "-c:v", "mpeg4", "-q:v", "8", "-pix_fmt", "yuv420p",
               "-c:a", "aac", "-b:a", "24k", "-ac", "1",
               "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
               "-flags:a", "+bitexact", "-movflags", "+faststart",
               os.path.join(folder, name)]
        subprocess.run(cmd, check=True)
        made += 1
    print(f"make-movies: {made} movies in {folder}")


if __name__ == "__main__":
    main()
