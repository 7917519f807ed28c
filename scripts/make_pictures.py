#!/usr/bin/env python3
"""Writes the pictures of the sample working folder gamedata/.

    make_pictures.py            write them into gamedata/
    make_pictures.py --check    exit 1 when a file in gamedata/ differs from
                                what this script writes

Every picture is an uncompressed 32-bit TGA (top row first) made here from
its description, so the folder holds nothing the project did not make.
"""
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gamedata")

WHITE = 0xFFFFFFFF
CLEAR = 0x00FFFFFF


def tga(width, height, texel):
    """The TGA bytes of a picture whose ARGB texel at (x, y) is texel(x, y)."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    body = bytearray()
    for y in range(height):
        for x in range(width):
            body += struct.pack("<I", texel(x, y))
    return header + bytes(body)


def frame():
    # Fills and outlines stretch the top-left texel, tinted by their colour.
    return tga(4, 4, lambda x, y: WHITE)


def outline():
    # A one-texel white border around a clear middle.
    return tga(16, 16, lambda x, y: WHITE if x in (0, 15) or y in (0, 15) else CLEAR)


def inside_ellipse(x, y, centre_x, centre_y, radius_x, radius_y):
    """Whether the texel centre lies inside the ellipse."""
    dx = (x + 0.5 - centre_x) / radius_x
    dy = (y + 0.5 - centre_y) / radius_y
    return dx * dx + dy * dy <= 1.0


def shadow():
    # A soft dark blob: black, its alpha falling from the middle outwards.
    def texel(x, y):
        dx, dy = (x + 0.5 - 8) / 8.0, (y + 0.5 - 8) / 8.0
        alpha = max(0.0, 1.0 - (dx * dx + dy * dy)) * 255
        return int(alpha) << 24
    return tga(16, 16, texel)


def ring():
    # A white ring, clear inside and out; decals take their colour from it.
    def texel(x, y):
        return WHITE if inside_ellipse(x, y, 8, 8, 8, 8) and not inside_ellipse(x, y, 8, 8, 5.5, 5.5) else CLEAR
    return tga(16, 16, texel)


def footprint():
    # A sole: a dark oval, the heel apart from the ball of the foot.
    def texel(x, y):
        sole = inside_ellipse(x, y, 4, 5, 3.5, 4.5) or inside_ellipse(x, y, 4, 12.5, 2.5, 3)
        return 0xFF503C28 if sole else 0x00503C28
    return tga(8, 16, texel)


def arrow():
    # A white arrow pointing to the top of the picture (the decal's forward
    # direction): a head over the top half, a shaft below it.
    def texel(x, y):
        head = y < 8 and abs(x + 0.5 - 8) <= y + 0.5
        shaft = y >= 8 and 5 <= x < 11
        return WHITE if head or shaft else CLEAR
    return tga(16, 16, texel)


PICTURES = {
    "texture/ui/frame.tga": frame,
    "texture/ui/outline.tga": outline,
    # Ground decals: the shade table's textures, footprints and the arrow
    # that points the way.
    "texture/effect/shadow.tga": shadow,
    "texture/effect/ring.tga": ring,
    "texture/effect/pug.tga": footprint,
    "texture/effect/inarraw.tga": arrow,
}


def main(argv):
    check = "--check" in argv
    differ = []
    for name, make in sorted(PICTURES.items()):
        path = os.path.join(ROOT, name)
        data = make()
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        differ.append(name)
            except OSError:
                differ.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for name in differ:
        print("make_pictures: gamedata/%s differs from what this script writes" % name)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
