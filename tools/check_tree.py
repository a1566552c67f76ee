#!/usr/bin/env python3
"""Checks rules of the source tree that the compiler does not see.

    python3 tools/check_tree.py [ROOT]

Layers: the engine's folders include each other one way only, as engine/README.md lays out. A file in engine/<folder>/ may include headers of its own folder and of folders in lower rows of LAYERS,
never of its own row's other folders or of a higher row, and never a header of the game or the app (any
quoted include that does not start with "engine/" but names a file of the repository). Exits 1 and lists
each offending include as file:line. Standard library only.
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


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = problems(os.path.abspath(root))
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
