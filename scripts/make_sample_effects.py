#!/usr/bin/env python3
"""Writes the particle files of the sample working folder gamedata/effect/.

    make_sample_effects.py            write them
    make_sample_effects.py --check    exit 1 when a file in gamedata/effect/
                                      differs from what this script writes
    make_sample_effects.py --help     this text; any other argument is refused

Every particle file a sample table names gets one: the scene effects
(sceneffectinfo), the single effects (MagicSingleinfo) and the effects of the
resource list (ResourceInfo, type 2). Sizes and colours follow from the file
names, so the files come out the same at every run. The format is described
beside its reader, engine/VLParticleFile.h.
"""
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sample_maker  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gamedata")
TABLES = os.path.join(ROOT, "scripts", "table")
EFFECT_TYPE = "2"
# The resource list's effects leave a ribbon behind the model they follow.
RESOURCE_STRIPS = 4


def rows(table):
    """The columns of each data row of a sample table."""
    with open(os.path.join(TABLES, table + ".txt"), "rb") as f:
        for raw in f.read().decode("ascii").splitlines():
            line = raw.split("//")[0].rstrip("\r")
            columns = [c for c in line.split("\t") if c != ""]
            if len(columns) > 1:
                yield columns


def effect_name(path):
    """The file's name under effect/: '\\' as '/', without the folder."""
    name = path.replace("\\", "/").lower()
    return name[len("effect/"):] if name.startswith("effect/") else name


def particle(name, strips):
    """The text of one particle file, its look taken from the name."""
    h = zlib.crc32(name.encode("ascii"))
    size = 0.5 + (h & 0xff) / 255.0
    colour = "ff%02x%02x%02x" % (160 + (h >> 8 & 0x5f), 160 + (h >> 16 & 0x5f), 96 + (h >> 24 & 0x5f))
    length = 1.0 + (h >> 4 & 0x7) * 0.25
    text = "par 1\n# %s\nsprite %.2f %.2f\ncolour %s\nlength %.2f\n" % (name, size, size, colour, length)
    if strips:
        text += "strips %d\n" % strips
    return text + "end\n"


def effects():
    out = {}
    for columns in rows("sceneffectinfo"):
        out[effect_name(columns[1])] = particle(effect_name(columns[1]), 0)
    for columns in rows("MagicSingleinfo"):
        out[effect_name(columns[1])] = particle(effect_name(columns[1]), 0)
    for columns in rows("ResourceInfo"):
        if len(columns) > 2 and columns[2] == EFFECT_TYPE:
            out[effect_name(columns[1])] = particle(effect_name(columns[1]), RESOURCE_STRIPS)
    return out


def main(argv):
    check = sample_maker.wants_check(argv, __doc__)
    folder = os.path.join(ROOT, "effect")
    wanted = effects()
    differ = []
    if check:
        present = set(os.listdir(folder)) if os.path.isdir(folder) else set()
        differ += sorted(present - set(wanted))
        differ += [name for name, text in sorted(wanted.items())
                   if sample_maker.differs(os.path.join(folder, name), text.encode("ascii"))]
        for name in differ:
            print("make_sample_effects: gamedata/effect/%s differs from what this script writes" % name)
        return 1 if differ else 0
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".par"):
            os.remove(os.path.join(folder, name))
    for name, text in sorted(wanted.items()):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
