#!/usr/bin/env python3
"""Records the levels' solutions: builds the recorder and plays every level (or the ones named) in the real
game scene, headless at the fixed step, writing assets/levels/levelNN.solution.json.

    python3 tools/record_solutions.py            # every level, four at a time
    python3 tools/record_solutions.py 4 17       # levels 4 and 17 only
    python3 tools/record_solutions.py --build build-asan --jobs 2

Run it after a change of the tuning (tools/make_play_content.py) or of a level's file (levels/), then
tools/make_levels.py if the level files changed. It prints each level's outcome: the pace chosen, the
meter's peak and the time to win, and how the straight strokes end. A level that no pace wins, or whose
straight strokes win, is reported and its solution file is left as it was; mend its room or its "route"
and record it again. Standard library only.
"""

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
TARGET = "tiptoe_record_solutions"


def level_numbers():
    names = sorted(os.listdir(os.path.join(ROOT, "levels")))
    return [int(m.group(1)) for m in (re.fullmatch(r"level(\d\d)\.json", n) for n in names) if m]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", nargs="*", type=int, help="level numbers (default: all)")
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--jobs", type=int, default=4, help="levels recorded at once (default: 4)")
    args = parser.parse_args()

    build = os.path.join(ROOT, args.build)
    subprocess.run(["cmake", "--build", build, "--target", TARGET, "-j%d" % args.jobs], check=True)
    binary = os.path.join(build, "tests", TARGET)
    levels = args.levels or level_numbers()
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    chunks = [levels[i::args.jobs] for i in range(args.jobs) if levels[i::args.jobs]]
    runs = [subprocess.Popen([binary], env=dict(env, TIPTOE_RECORD_LEVELS=" ".join(map(str, chunk))),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            for chunk in chunks]
    failed = False
    lines = []
    for run in runs:
        out, _ = run.communicate()
        failed |= run.returncode != 0
        lines += [line for line in out.splitlines()
                  if line.startswith(("level ", "  level ")) or "Failure" in line or "wins" in line]
    for line in sorted(lines, key=lambda l: int(re.search(r"level (\d+)", l).group(1)) if "level" in l else 0):
        print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
