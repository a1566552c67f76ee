#!/usr/bin/env python3
"""Checks that every .cpp file of a unity build compiles on its own, as a plain (file by file) configure
builds it: a batch-mate's include or declaration must not be what makes a file compile.

    python3 tools/check_standalone.py BUILD_DIR [--jobs N]

Reads BUILD_DIR/compile_commands.json of a build configured with CMAKE_UNITY_BUILD=ON, and runs each
target's compile line with -fsyntax-only on each source of its batches. Prints the files that fail with
the compiler's messages and exits 1 if any does. Run it on a build without precompiled headers (the GCC
one, `build`): a precompiled header stands in for the standard and JSON includes of every file.
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

INCLUDE = re.compile(r'^#include "([^"]+)"$', re.M)


def standalone_commands(build):
    """(source, argv) for every source compiled inside a batch, with its batch's compile line."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    commands = []
    for entry in entries:
        batch = entry["file"]
        if "/Unity/unity_" not in batch:
            continue  # compiled on its own already
        argv = shlex.split(entry["command"])
        # Drop the output and the batch file; keep the compiler, its launcher and every flag.
        out = argv.index("-o")
        del argv[out:out + 2]
        argv = [a for a in argv if a != batch and a not in ("-c", "-MD")]
        for flag in ("-MT", "-MF"):
            while flag in argv:
                at = argv.index(flag)
                del argv[at:at + 2]
        with open(batch, encoding="utf-8") as f:
            sources = INCLUDE.findall(f.read())
        commands += [(source, argv + ["-fsyntax-only", source]) for source in sources]
    return commands


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="a build folder configured with CMAKE_UNITY_BUILD=ON")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args = parser.parse_args()
    commands = standalone_commands(args.build)
    if not commands:
        sys.exit(f"{args.build}: no batched sources (is it a unity build?)")

    def run(command):
        source, argv = command
        done = subprocess.run(argv, cwd=args.build, capture_output=True, text=True)
        return source, done.returncode, done.stdout + done.stderr

    failed = 0
    with ThreadPoolExecutor(args.jobs) as pool:
        for source, code, output in pool.map(run, commands):
            if code != 0:
                failed += 1
                print(f"{source}: does not compile on its own\n{output}", file=sys.stderr)
    print(f"{len(commands)} batched files checked on their own, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
