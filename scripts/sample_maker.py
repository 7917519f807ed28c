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


def differs(path, data):
    """Whether the file at path is missing or holds other bytes than data."""
    try:
        with open(path, "rb") as f:
            return f.read() != data
    except OSError:
        return True
