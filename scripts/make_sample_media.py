#!/usr/bin/env python3
"""Makes the sample sounds and minimap tiles of gamedata/.

Sounds are short synthesised tones (WAV, 22050 Hz, 8-bit mono), named as the
music table "scripts/table/musicinfo.txt" names them. Minimap tiles are small
24-bit bitmaps named sm_<x>_<y>.bmp, as the "pack" tool expects them.
The output is the same on every run, so the files in the repository only
change when this script does.
"""
import math
import os
import struct
import sys

RATE = 22050


def write_wav(path, samples):
    data = bytes(max(0, min(255, int(128 + 127 * s))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + fmt + b"data" + struct.pack("<I", len(data)) + data)


def tone(freqs, seconds, volume=0.4, fade=0.02):
    count = int(RATE * seconds)
    edge = max(1, int(RATE * fade))
    out = []
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, i / edge, (count - 1 - i) / edge)
        value = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        out.append(volume * envelope * value)
    return out


def write_bmp(path, width, height, color):
    row = bytes(color[::-1]) * width
    pad = (4 - len(row) % 4) % 4
    pixels = (row + b"\0" * pad) * height
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def main(root):
    write_wav(os.path.join(root, "music/harbor.wav"), tone([220.0, 277.2, 329.6], 2.0, fade=0.3))
    write_wav(os.path.join(root, "music/sea.wav"), tone([196.0, 246.9, 293.7], 2.0, fade=0.3))
    write_wav(os.path.join(root, "sound/click.wav"), tone([1200.0], 0.05))
    write_wav(os.path.join(root, "sound/coin.wav"), tone([988.0, 1318.5], 0.15))
    for y in range(3):
        for x in range(4):
            land = (x + y) % 3 == 0
            color = (60 + 20 * x, 140, 60) if land else (30, 70 + 20 * y, 160)
            write_bmp(os.path.join(root, f"texture/minimap/harbor/sm_{x}_{y}.bmp"), 32, 32, color)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "gamedata"))
