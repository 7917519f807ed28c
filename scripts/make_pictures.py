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


def ime_background():
    # The IME box's panel: dark blue with a lighter edge; the box stretches
    # it to 150 x 300 pixels and draws it translucent.
    edge, middle = 0xFF8090C0, 0xFF202848
    return tga(32, 32, lambda x, y: edge if x in (0, 31) or y in (0, 31) else middle)


PICTURES = {
    "texture/ui/frame.tga": frame,
    "texture/ui/outline.tga": outline,
    "texture/ui/ime/background.tga": ime_background,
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
