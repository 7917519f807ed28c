"""The command line that the project's checking scripts share:

    <script> [ROOT]        check ROOT (default: this project) and print one
                           line per fault
    <script> --self-test   plant faults in a temporary copy and make sure
                           the check catches them

Exit code 0 when the check holds, 1 otherwise.
"""
import os


def run(argv, check, self_test, passed):
    """`check` (root) returns the fault lines; `self_test` (root) the exit
    code; `passed` is printed when the check holds."""
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test(here)
    root = argv[1] if len(argv) > 1 else here
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(passed)
    return 0


def planted_result(name, faults, expected):
    """The exit code of a self-test: 0 when the check reported one fault per
    expected text, each text found in one of them."""
    if len(faults) != len(expected) or not all(any(e in f for f in faults) for e in expected):
        print("%s self-test: the planted faults were not reported as expected:" % name)
        print("\n".join(faults))
        return 1
    print("%s self-test: the planted faults were caught" % name)
    return 0
