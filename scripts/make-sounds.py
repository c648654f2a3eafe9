#!/usr/bin/env python3
"""Makes the content's sound clips: one small WAV (mono, 8 kHz, 8 bits, at most 2 seconds) in
content/sounds/ for every clip of the "audio" section of content/assets.json. Each clip is a
quiet tone or hiss picked from its name, always the same for the same name, so the window has
something to play; real recordings can replace them file by file. Run it again after adding
clips; existing files of listed clips are rewritten, other files are left alone.

    python3 scripts/make-sounds.py [--content DIR]
"""
import argparse
import math
import os
import random
import re
import sys
import wave
import zlib

RATE = 8000
MAX_SECONDS = 2.0


def load_json(path):
    import json
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"^\s*//.*$", "", text, flags=re.M)  # the content's line comments
    return json.loads(text)


def plain_name(name):
    return bool(name) and name not in (".", "..") and not re.search(r"[/\\:\0]", name)


def samples(name, seconds):
    seed = zlib.crc32(name.encode("utf-8"))
    rnd = random.Random(seed)
    n = max(1, int(RATE * seconds))
    long_clip = seconds >= 1.5
    base = 70 + seed % 400            # Hz
    hiss = 0.15 + (seed >> 9) % 50 / 100  # share of noise
    out = bytearray()
    for i in range(n):
        t = i / RATE
        if long_clip:  # a loopable bed: no fade, whole periods of a slow wobble
            env = 0.8
            tone = math.sin(2 * math.pi * base * t) * (0.6 + 0.4 * math.sin(2 * math.pi * t / seconds))
        else:  # a short hit that dies away
            env = math.exp(-5 * t / seconds)
            tone = math.sin(2 * math.pi * base * t * (1 - 0.3 * t / seconds))
        v = env * ((1 - hiss) * tone + hiss * rnd.uniform(-1, 1)) * 0.5
        out.append(max(0, min(255, int(128 + 127 * v))))
    return bytes(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "content"))
    args = ap.parse_args()
    assets = load_json(os.path.join(args.content, "assets.json"))
    folder = os.path.join(args.content, "sounds")
    os.makedirs(folder, exist_ok=True)
    made = 0
    for clip in assets.get("audio", []):
        name = clip.get("name", "")
        if not plain_name(name):
            print(f"make-sounds: skipped clip {name!r}: not a plain file name", file=sys.stderr)
            continue
        seconds = min(MAX_SECONDS, max(0.05, float(clip.get("length", 0.5))))
        path = os.path.join(folder, name + ".wav")
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(1)
            w.setframerate(RATE)
            w.writeframes(samples(name, seconds))
        made += 1
    print(f"make-sounds: {made} clips in {folder}")


if __name__ == "__main__":
    main()
