#!/usr/bin/env python3
"""Makes the sample sounds and minimap tiles of gamedata/.

Sounds are short synthesised tones (WAV, 22050 Hz, 8-bit mono), named as the
music table "scripts/table/musicinfo.txt" names them. Minimap tiles are 24-bit
bitmaps named sm_<x>_<y>.bmp, as the "pack" tool expects them, beside the sea
picture the minimap shows where a map has no tile.
The output is the same on every run, so the files in the repository only
change when this script does.

    make_sample_media.py            write them into gamedata/
    make_sample_media.py --check    exit 1 when a file in gamedata/ differs
                                    from what this script writes
    make_sample_media.py --help     this text; any other argument is refused
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sample_maker  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gamedata")
RATE = 22050


def wav(samples):
    data = bytes(max(0, min(255, int(128 + 127 * s))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    return header + fmt + b"data" + struct.pack("<I", len(data)) + data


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


def bmp(width, height, color):
    row = bytes(color[::-1]) * width
    pad = (4 - len(row) % 4) % 4
    pixels = (row + b"\0" * pad) * height
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def picture(width, height, pixel):
    """A 24-bit bitmap whose colour at (x, y), top row first, is pixel(x, y)."""
    pad = b"\0" * ((4 - width * 3 % 4) % 4)
    rows = [b"".join(bytes(pixel(x, y)[::-1]) for x in range(width)) + pad for y in range(height)]
    pixels = b"".join(reversed(rows))
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


# Minimap tiles: one picture covers 40 x 40 metres of the map, x to the right
# and y down. The harbor is painted from the island's shape as
# tools/SampleWorld.h describes it; where no tile exists the minimap shows
# the deep sea of mapsea.bmp.
TILE_METRES = 40
TILE_PIXELS = 64
DEEP_SEA = (30, 70, 140)


def tile_point(tile_x, tile_y, px, py):
    scale = TILE_METRES / TILE_PIXELS
    return tile_x * TILE_METRES + (px + 0.5) * scale, tile_y * TILE_METRES + (py + 0.5) * scale


def harbor_colour(x, y):
    d = math.hypot(x - 196, y - 180)
    if d > 40:
        return DEEP_SEA
    if d > 28:
        t = (d - 28) / 12
        return tuple(int(a + (b - a) * t) for a, b in zip((70, 150, 180), DEEP_SEA))
    if 214 <= x < 216 and 185 <= y < 187:
        return (90, 90, 90)
    hill = math.hypot(x - 210, y - 170)
    if hill < 9:
        height = 1 + 0.6 * (9 - hill)
        return (140, 125, 100) if height > 4 else (70, 130, 60)
    if d > 25:
        return (215, 195, 140)
    if math.hypot(x - 218, y - 180) < 6:
        return (180, 165, 140)
    return (90, 160, 75)


def files():
    out = {
        "music/harbor.wav": wav(tone([220.0, 277.2, 329.6], 2.0, fade=0.3)),
        "music/sea.wav": wav(tone([196.0, 246.9, 293.7], 2.0, fade=0.3)),
        "sound/click.wav": wav(tone([1200.0], 0.05)),
        "sound/coin.wav": wav(tone([988.0, 1318.5], 0.15)),
        "texture/ui/minimap/mapsea.bmp": bmp(16, 16, DEEP_SEA),
    }
    for y in range(3, 6):
        for x in range(3, 6):
            out[f"texture/minimap/harbor/sm_{x}_{y}.bmp"] = picture(
                TILE_PIXELS, TILE_PIXELS, lambda px, py, x=x, y=y: harbor_colour(*tile_point(x, y, px, py)))
    return out


def main(argv):
    return sample_maker.write_or_check(argv, __doc__, ROOT, files())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
