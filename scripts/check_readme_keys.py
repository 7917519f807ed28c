#!/usr/bin/env python3
"""Checks that every key the README's table of keys and clicks names is one
the program handles, so the table cannot drift from the code.

The table is the one under the README heading "Keys and clicks": each row's
first cell names its keys in backquotes (`Alt+E`, `Ctrl+Shift+A`, `F1`);
a row without backquotes is a mouse row and is not checked. A key is
handled when the code still holds its handler:
  - Alt with a letter: a form script of the sample data gives a form that
    letter as its hot key (UI_FormSetHotKey), or the application's Alt
    handler takes the letter itself;
  - every other key: the handler line listed for it below is still in the
    source file named beside it.

    check_readme_keys.py [ROOT]    check ROOT's README.md (default: this
                                   project)
    check_readme_keys.py --self-test
                                   plant a row with a key nothing handles in
                                   a copy of the README and make sure the
                                   check catches it

Exit code 0 when every key is handled, 1 with one line per key that is not.
"""
import os
import re
import shutil
import sys
import tempfile

# The shared command line is imported without leaving compiled files in the
# source tree.
sys.dont_write_bytecode = True
import script_check  # noqa: E402

TABLE_HEADING = "Keys and clicks"

# The handlers of the keys that are no form's hot key: the file and a
# pattern of the line that takes the key. A key the README names that is
# neither here nor a hot key is reported.
HANDLERS = {
    "Home": ("app/CGameApp_Input.cpp", r"IsKeyDown\(Vexlor::DIK_HOME\)"),
    "PrintScreen": ("app/CGameApp_Input.cpp", r"IsKeyDown\(Vexlor::DIK_SYSRQ\)"),
    "Ctrl+L": ("app/CGameApp_Input.cpp", r"ctrl && IsKeyDown\(Vexlor::DIK_L\)"),
    "Shift+Up": ("app/CGameApp_Input.cpp", r"IsKeyContinue\(Vexlor::DIK_UP\)\)\s*cam\.StartTimedZoom"),
    "Shift+Down": ("app/CGameApp_Input.cpp", r"IsKeyContinue\(Vexlor::DIK_DOWN\)\)\s*cam\.StartTimedZoom"),
    "Shift+Left": ("app/CGameApp_Input.cpp", r"IsKeyContinue\(Vexlor::DIK_LEFT\)\)\s*cam\.StartTimedTurn"),
    "Shift+Right": ("app/CGameApp_Input.cpp", r"IsKeyContinue\(Vexlor::DIK_RIGHT\)\)\s*cam\.StartTimedTurn"),
    "Ctrl+A": ("scene/CWorldScene_Frame.cpp", r"key == 'A'\) \{\s*m_MouseDown\.PickAll"),
    "Ctrl+Shift+A": ("scene/CWorldScene_Frame.cpp", r"if \(app\.IsShiftPress\(\)\) \{\s*s_bAutoPick = !s_bAutoPick"),
    "Ctrl+B": ("scene/CWorldScene_Frame.cpp", r"key == 'B'\) \{\s*s_bBoothModel = !s_bBoothModel"),
    "F12": ("ui/CEquipMgr_Fast.cpp", r"key == platform::VK_F12 \|\|"),
    "Ctrl+]": ("ui/CEquipMgr_Fast.cpp", r"key == platform::VK_OEM_6 && ctrl"),
    "Ctrl+[": ("ui/CEquipMgr_Fast.cpp", r"key == platform::VK_OEM_4 && ctrl"),
    "Escape": ("ui/GameUI.cpp", r"bool OnUIEscKey\(char& ch\)"),
    "Return": ("ui/social/CCozeForm_Input.cpp", r"void CCozeForm::_OnSayEnter"),
    "Up": ("ui/social/CCozeForm_Input.cpp", r"coze\._Browse\(key == kKeyUp\)"),
    "Down": ("ui/social/CCozeForm_Input.cpp", r"coze\._Browse\(key == kKeyUp\)"),
    "PageUp": ("ui/social/CCozeForm_Input.cpp", r"key == kKeyPageUp \|\| key == kKeyPageDown"),
    "PageDown": ("ui/social/CCozeForm_Input.cpp", r"key == kKeyPageUp \|\| key == kKeyPageDown"),
    "Backquote": ("engine/VLConsole.cpp", r"virtualKey == platform::VK_OEM_3"),
    "Ctrl+F1": ("app/CGameApp_Input.cpp", r"ctrl && IsKeyDown\(Vexlor::DIK_F1\)"),
}
# The fast bar's keys: F1 and the count of keys after it.
FAST_KEYS = ("ui/CEquipMgr_Fast.cpp", r"kFirstFastKey = platform::VK_F1;", r"kFastKeys = (\d+);")
# Ctrl with a digit says an expression.
EXPRESSION_KEYS = ("ui/social/CCozeForm_Input.cpp", r"IsCtrlPress\(\) && key >= '0' && key <= '9'")
# The hot keys of the forms, and the letters the application's Alt handler
# takes itself.
HOT_KEY = re.compile(r'UI_FormSetHotKey\(\s*\w+\s*,\s*\d+\s*,\s*(?:string\.byte\("([A-Z])"\)|(\d+))\s*\)')
ALT_HANDLER = ("app/CGameApp_Input.cpp", re.compile(r"scene && \(key == '([A-Z])'"))
FORM_SCRIPTS = "gamedata/scripts/lua/forms"
# The spellings a reader may use for a key, as the table names them.
ALIASES = {"Esc": "Escape", "Enter": "Return", "Print": "PrintScreen", "PrtSc": "PrintScreen", "`": "Backquote",
           "PgUp": "PageUp", "PgDn": "PageDown"}
KEY_CELL = re.compile(r"`([^`]+)`")


def read(root, path):
    try:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return None


def hot_keys(root):
    letters = set()
    folder = os.path.join(root, FORM_SCRIPTS)
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        text = read(root, os.path.join(FORM_SCRIPTS, name)) or ""
        for line in text.splitlines():
            if line.lstrip().startswith("--"):
                continue
            for letter, code in HOT_KEY.findall(line):
                letters.add(letter or chr(int(code)))
    source = read(root, ALT_HANDLER[0]) or ""
    letters.update(ALT_HANDLER[1].findall(source))
    return {"Alt+" + letter for letter in letters}


def holds(root, path, pattern):
    text = read(root, path)
    return text is not None and re.search(pattern, text) is not None


def handled_keys(root):
    keys = hot_keys(root)
    keys.update(name for name, (path, pattern) in HANDLERS.items() if holds(root, path, pattern))
    fast = read(root, FAST_KEYS[0]) or ""
    count = re.search(FAST_KEYS[2], fast)
    if re.search(FAST_KEYS[1], fast) and count:
        keys.update("F%d" % n for n in range(1, int(count.group(1)) + 1))
    if holds(root, *EXPRESSION_KEYS):
        keys.update("Ctrl+%d" % n for n in range(10))
    return keys


def canonical(key):
    parts = [p.strip() for p in key.split("+")]
    modifiers = [p.capitalize() for p in parts[:-1]]
    order = {"Ctrl": 0, "Alt": 1, "Shift": 2}
    modifiers.sort(key=lambda m: order.get(m, 3))
    name = ALIASES.get(parts[-1], parts[-1])
    if len(name) == 1:
        name = name.upper()
    return "+".join(modifiers + [name])


def table_keys(readme):
    """(line number, key) for every key the table's rows name."""
    keys = []
    inside = False
    for number, line in enumerate(readme.splitlines(), 1):
        if line.startswith("#"):
            inside = line.lstrip("#").strip() == TABLE_HEADING
            continue
        if not inside or not line.startswith("|"):
            continue
        cells = line.strip().strip("|").split("|")
        first = cells[0].strip() if cells else ""
        if not first or set(first) <= set("-: "):
            continue
        keys.extend((number, canonical(k)) for k in KEY_CELL.findall(first))
    return keys


def check(root):
    readme = read(root, "README.md")
    if readme is None:
        return ["README.md: not found under " + root]
    keys = table_keys(readme)
    if not keys:
        return ["README.md: no key in a table under the heading \"%s\"" % TABLE_HEADING]
    handled = handled_keys(root)
    return ["README.md:%d: `%s` is named in the table, but no handler of the program takes it" % (number, key)
            for number, key in keys if key not in handled]


def self_test(root):
    with tempfile.TemporaryDirectory() as tmp:
        for path in ["README.md", FORM_SCRIPTS, FAST_KEYS[0], EXPRESSION_KEYS[0], ALT_HANDLER[0]] + \
                [path for path, _ in HANDLERS.values()]:
            source = os.path.join(root, path)
            target = os.path.join(tmp, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if os.path.isdir(source):
                shutil.copytree(source, target, dirs_exist_ok=True)
            elif os.path.exists(source):
                shutil.copyfile(source, target)
        if check(tmp):
            print("check_readme_keys self-test: the copy fails before anything was planted")
            return 1
        readme_path = os.path.join(tmp, "README.md")
        with open(readme_path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        heading = next(i for i, line in enumerate(lines) if line.lstrip("#").strip() == TABLE_HEADING)
        first_row = next(i for i in range(heading, len(lines)) if lines[i].startswith("|"))
        lines.insert(first_row + 2, "| `Alt+Z` or `Ctrl+Q` | nothing at all |")
        with open(readme_path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return script_check.planted_result("check_readme_keys", check(tmp), ["`Alt+Z`", "`Ctrl+Q`"])


if __name__ == "__main__":
    sys.exit(script_check.run(sys.argv, check, self_test, "check_readme_keys: every key of the table is handled"))
