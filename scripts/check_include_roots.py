#!/usr/bin/env python3
"""Makes sure the compiler itself refuses a break of the layering.

Each foundation library compiles with an include root of its own (links to
its folder and the foundation folders before it, in the build tree), so a
game-layer header, or a later library's, is not found. This check plants
such includes at the top of a scratch copy of a foundation source, compiles
the copy with the library's own command from the build's
compile_commands.json, and expects the compiler to refuse the planted header
by name. The unplanted copy must compile, so a refusal is the include root's
doing and not a broken command.

    check_include_roots.py BUILD    BUILD is a configured build folder

Exit code 0 when every planted include is refused, 1 otherwise.
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (library, its source to copy, the include planted on its first line or
# None for the unplanted copy, the header the compiler must refuse)
CASES = [
    ("base", "base/Utils.cpp", None, None),
    ("base", "base/Utils.cpp", '#include "app/CGameApp.h"', "app/CGameApp.h"),
    ("platform", "platform/Tick.cpp", "#include <world/CActor.h>", "world/CActor.h"),
    ("tables", "tables/GameTables.cpp", '#include "net/NetIF.h"', "net/NetIF.h"),
    ("engine", "engine/VLMath.cpp", '#include "tables/GameTables.h"', "tables/GameTables.h"),
]


def library_command(build, library):
    """The compiler's arguments for a source of `library`, without its
    source and output."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    marker = "/CMakeFiles/%s.dir/" % library
    for entry in entries:
        args = entry.get("arguments") or shlex.split(entry["command"])
        if not any(marker in a for a in args):
            continue
        kept, skip = [], False
        for arg in args:
            if skip:
                skip = False
            elif arg in ("-o", "-c"):
                skip = True
            else:
                kept.append(arg)
        return kept, entry["directory"]
    return None, None


def compile_copy(build, library, source, planted, scratch):
    command, directory = library_command(build, library)
    if command is None:
        return None, "no compile command of %s in %s" % (library, build)
    with open(os.path.join(ROOT, source), "rb") as f:
        text = f.read()
    copy = os.path.join(scratch, "%s_%s" % (library, os.path.basename(source)))
    with open(copy, "wb") as f:
        if planted:
            f.write(planted.encode() + b"\n")
        f.write(text)
    result = subprocess.run(command + ["-fsyntax-only", copy], cwd=directory,
                            capture_output=True, text=True, errors="replace")
    return result.returncode, result.stderr


def refused(errors, header):
    """Whether the compiler's errors say `header` was not found (GCC's words
    or Clang's)."""
    words = re.compile(r"error: (%s: No such file|'%s' file not found)"
                       % (re.escape(header), re.escape(header)))
    return words.search(errors) is not None


def check(build):
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        for library, source, planted, header in CASES:
            if header and not os.path.exists(os.path.join(ROOT, header)):
                faults.append("%s is planted but is no header of the tree" % header)
                continue
            code, errors = compile_copy(build, library, source, planted, scratch)
            if code is None:
                faults.append(errors)
            elif planted is None and code != 0:
                faults.append("%s does not compile unplanted with %s's command:\n%s"
                              % (source, library, errors))
            elif planted and (code == 0 or not refused(errors, header)):
                faults.append("%s's include root reaches %s (planted in a copy of %s)\n%s"
                              % (library, header, source, errors))
    return faults


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        print(__doc__)
        sys.exit(1)
    found = check(sys.argv[1])
    for fault in found:
        print(fault)
    if not found:
        print("check_include_roots: every planted include was refused by the compiler")
    sys.exit(1 if found else 0)
