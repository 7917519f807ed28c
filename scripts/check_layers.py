#!/usr/bin/env python3
"""Checks the layering of the sources from their #include lines and their
extern declarations.

The foundation libraries stand in a fixed order; each may include only its own
headers and those of the libraries before it, never a later one and never the
game layer. Their tests and benchmarks keep the same rule (they may also use
the shared test support). The game layer may include anything.

An include is read in every form: "dir/name.h", <dir/name.h> (when the tree
holds that file: <net/if.h> is the system's) and "../dir/name.h" (taken from
the including file's folder). A foundation source that declares extern a
global the game layer declares in its headers reaches it as well.

The compiler refuses most of these by itself: a foundation library's include
root holds only its own folder and those before it (cmake/GixFoundation.cmake,
checked by check_include_roots.py). This check also sees what the compiler
cannot: a "../" path taken from the source's own folder, an extern, and the
foundation's tests and benchmarks, whose include roots also hold tests/.

    check_layers.py [ROOT]     check the tree (the files git tracks, or every
                               file when ROOT is not a git checkout)
    check_layers.py --self-test
                               plant a wrong include in a temporary copy and
                               make sure the check catches it

Exit code 0 when the layering holds, 1 with one line per offending include.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The shared command line is imported without leaving compiled files in the
# source tree.
sys.dont_write_bytecode = True
import script_check  # noqa: E402

FOUNDATION = ["platform", "engine", "tulua", "krv", "base", "tables", "libjzr"]
GAME = ["app", "gui", "world", "scene", "net", "ui", "devtools"]
# Include prefixes that name a folder other than their own.
PREFIX_FOLDER = {"jzr": "libjzr"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)')
EXTERN = re.compile(r'^\s*extern\s+[^;(]*?\b(g_\w+)\s*(?:\[[^\]]*\])?\s*;')


def list_sources(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files"], check=True,
                             capture_output=True, text=True).stdout
        names = out.split("\n")
    except (subprocess.CalledProcessError, FileNotFoundError):
        names = []
        for folder, _, files in os.walk(root):
            for f in files:
                names.append(os.path.relpath(os.path.join(folder, f), root))
    return sorted(n for n in names if n.endswith(SOURCE_SUFFIXES))


def owning_folder(path):
    """The foundation library a source belongs to, or None."""
    parts = path.split("/")
    if parts[0] in ("tests", "bench") and len(parts) > 2:
        parts = parts[1:]
    if parts[0] in FOUNDATION:
        return parts[0]
    return None


def included_folder(name):
    first = name.split("/")[0]
    first = PREFIX_FOLDER.get(first, first)
    if first in FOUNDATION or first in GAME:
        return first
    return None


def included_path(root, path, quoted, angled):
    """The tree path an include names, or None for a header from outside."""
    if quoted:
        if quoted.startswith("."):
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), quoted))
            return None if resolved.startswith("..") else resolved
        beside = os.path.normpath(os.path.join(os.path.dirname(path), quoted))
        return beside if os.path.exists(os.path.join(root, beside)) else quoted
    return angled if os.path.exists(os.path.join(root, angled)) else None


def allowed(owner, target):
    if target in GAME:
        return False
    return FOUNDATION.index(target) <= FOUNDATION.index(owner)


def game_globals(root, sources):
    """The globals the game layer's headers declare extern."""
    names = set()
    for path in sources:
        if path.split("/")[0] in GAME and path.endswith(".h"):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                names.update(m.group(1) for m in map(EXTERN.match, f) if m)
    return names


def check(root):
    faults = []
    sources = list_sources(root)
    reachable = game_globals(root, sources)
    for path in sources:
        owner = owning_folder(path)
        if owner is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                extern = EXTERN.match(line)
                if extern and extern.group(1) in reachable:
                    faults.append(f"{path}:{number}: {owner} must not reach the game layer's global "
                                  f"{extern.group(1)}")
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1) or match.group(2)
                target_path = included_path(root, path, match.group(1), match.group(2))
                target = included_folder(target_path) if target_path else None
                if target and not allowed(owner, target):
                    faults.append(f"{path}:{number}: {owner} must not include "
                                  f"\"{name}\" ({target} is "
                                  f"{'the game layer' if target in GAME else 'a later library'})")
    return faults


def self_test(root):
    with tempfile.TemporaryDirectory() as tmp:
        for folder in ("platform", "tables", "app"):
            shutil.copytree(os.path.join(root, folder), os.path.join(tmp, folder))
        if check(tmp):
            print("check_layers self-test: the copy fails before anything was planted")
            return 1
        planted = os.path.join(tmp, "tables", "Planted.cpp")
        with open(planted, "w") as f:
            f.write('#include "tables/GameTables.h"\n#include "app/CGameApp.h"\n'
                    '#include "../app/CGameApp.h"\n#include <app/CGameApp.h>\n#include <net/if.h>\n'
                    'extern CGameApp* g_pGameApp;\n')
        with open(os.path.join(tmp, "platform", "Planted.h"), "w") as f:
            f.write('#include "base/LG.h"\n')
        return script_check.planted_result("check_layers", check(tmp),
                                           ["tables/Planted.cpp:2:", "tables/Planted.cpp:3:",
                                            "tables/Planted.cpp:4:", "tables/Planted.cpp:6:",
                                            "platform/Planted.h:1:"])


if __name__ == "__main__":
    sys.exit(script_check.run(sys.argv, check, self_test, "check_layers: the layering holds"))
