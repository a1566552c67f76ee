#!/usr/bin/env python3
"""Checks rules of the source tree that the compiler does not see.

    python3 tools/check_tree.py [ROOT]

Layers: the engine's folders include each other one way only, as engine/README.md lays out. A file in
engine/<folder>/ may include headers of its own folder and of folders in lower rows of LAYERS, never of
its own row's other folders or of a higher row, and never a header of the game or the app (a quoted
include that does not start with "engine/" but names a file of the repository).

Test names: every C++ file under tests/ is named in UpperCamelCase, and a file ends in "Test.cpp"
exactly when it defines tests (TEST, TEST_F, TEST_P); fixtures and helpers are named for what they
hold (UiTestSupport.h, DriverFixture.h).

No skipped acceptance test: no acceptance test is registered with a skip code or pattern
(SKIP_RETURN_CODE, SKIP_REGULAR_EXPRESSION) or skips itself (unittest's skip), so a regression of the
whole game cannot pass as a skip.

Exits 1 and lists every fault, as file:line where there is a line to name. Standard library only.
"""

import os
import re
import sys

# Top to bottom. Folders in one row know nothing of each other.
LAYERS = [
    ["ui"],
    ["render", "physics", "audio"],
    ["runtime"],
    ["platform"],
    ["assets", "time"],
    ["scene"],
    ["reflect"],
    ["base"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TEST_NAME = re.compile(r"^[A-Z][A-Za-z0-9]*\.(h|cpp)$")
DEFINES_TESTS = re.compile(r"^\s*(TEST|TEST_F|TEST_P)\(", re.MULTILINE)


def rank_of(folder):
    for rank, row in enumerate(LAYERS):
        if folder in row:
            return rank
    return None


def problems(root):
    engine = os.path.join(root, "engine")
    found = []
    for folder in sorted(os.listdir(engine)):
        if not os.path.isdir(os.path.join(engine, folder)):
            continue
        rank = rank_of(folder)
        if rank is None:
            found.append(f"engine/{folder}/: a folder with no place in the layers (tools/check_tree.py)")
            continue
        for dirpath, _, files in sorted(os.walk(os.path.join(engine, folder))):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                shown = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        included = m.group(1)
                        parts = included.split("/")
                        if parts[0] != "engine":
                            if os.path.exists(os.path.join(root, included)):
                                found.append(f"{shown}:{number}: includes {included}, outside the engine")
                            continue
                        target = parts[1] if len(parts) > 2 else None
                        if target is None or target == folder:
                            continue
                        target_rank = rank_of(target)
                        if target_rank is None or target_rank <= rank:
                            found.append(f"{shown}:{number}: {folder}/ includes {included}, not below it")
    return found


def test_name_problems(root):
    found = []
    for dirpath, _, files in sorted(os.walk(os.path.join(root, "tests"))):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            shown = os.path.relpath(os.path.join(dirpath, name), root)
            if not TEST_NAME.match(name):
                found.append(f"{shown}: not an UpperCamelCase name")
                continue
            with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                defines = DEFINES_TESTS.search(f.read()) is not None
            if defines and not name.endswith("Test.cpp"):
                found.append(f"{shown}: defines tests, so its name ends in Test.cpp")
            elif name.endswith("Test.cpp") and not defines:
                found.append(f"{shown}: defines no test, so its name does not end in Test.cpp")
    return found


SKIP_PROPERTY = re.compile(r"\bSKIP_(RETURN_CODE|REGULAR_EXPRESSION)\b")
UNITTEST_SKIP = re.compile(r"\bskipTest\b|\bunittest\.skip|\bSkipTest\b")


def skip_problems(root):
    found = []
    for dirpath, _, files in sorted(os.walk(os.path.join(root, "tests", "acceptance"))):
        for name in sorted(files):
            if name == "CMakeLists.txt":
                pattern = SKIP_PROPERTY
            elif name.endswith(".py"):
                pattern = UNITTEST_SKIP
            else:
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if pattern.search(line):
                        found.append(f"{os.path.relpath(path, root)}:{number}: a test that can pass as skipped")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    found = problems(root) + test_name_problems(root) + skip_problems(root)
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
