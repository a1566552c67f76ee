"""Writes generated content files, or checks that the committed ones match a fresh run.

    sys.exit(write_or_check({"prefabs/ui/Canvas.json": data, ...}, root, check))

Every content generator in tools/ ends this way, so `--check` means the same thing for all of them: exit 1
and list each file that is missing or differs, without writing anything. Standard library only.
"""

import os
import sys


def write_or_check(outputs, root, check, describe=None):
    """outputs: relative path -> bytes (or text, written as UTF-8). describe(path, data), when given, says
    a line about each file written."""
    stale = []
    for path, data in sorted(outputs.items()):
        if isinstance(data, str):
            data = data.encode("utf-8")
        full = os.path.join(root, path)
        if check:
            try:
                with open(full, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        if describe:
            print(describe(path, data))
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0
