"""The command line that the makers of gamedata/'s sample files share:

    <maker>            write the files into gamedata/
    <maker> --check    exit 1 when a file in gamedata/ differs from what the
                       maker writes
    <maker> --help     print the maker's description

Any other argument is refused with exit code 2, and nothing is written.
"""
import os
import sys


def wants_check(argv, doc):
    """True for --check, False for no argument; prints the maker's `doc`
    and exits 0 for --help, refuses anything else."""
    if argv in (["--help"], ["-h"]):
        print(doc.strip())
        sys.exit(0)
    if argv not in ([], ["--check"]):
        name = os.path.basename(sys.argv[0])
        print("%s: unknown argument %s; nothing written (see %s --help)" % (name, " ".join(argv), name),
              file=sys.stderr)
        sys.exit(2)
    return argv == ["--check"]


def write_or_check(argv, doc, root, files):
    """The maker's whole run: `files` maps a path under `root` to its bytes,
    or to a function that makes them. Writes them, or with --check names
    each file that differs; the exit code."""
    check = wants_check(argv, doc)
    maker = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    differ = []
    for name, data in sorted(files.items()):
        path = os.path.join(root, name)
        if callable(data):
            data = data()
        if check:
            if differs(path, data):
                differ.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for name in differ:
        print("%s: gamedata/%s differs from what this script writes" % (maker, name))
    return 1 if differ else 0


def differs(path, data):
    """Whether the file at path is missing or holds other bytes than data."""
    try:
        with open(path, "rb") as f:
            return f.read() != data
    except OSError:
        return True
