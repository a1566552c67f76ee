#!/usr/bin/env python3
"""Cold start to the first frame in a window: the game against the bare SDL2 + GL ES program.

    python3 bench/startup.py [RUNS] [BUILD_DIR]

Runs `tiptoe --frames 1` (start-up, the first frame drawn and shown, quit) and bench/bare_window (open the
same window, clear it once, show it, quit) in turn, RUNS times each after one warm-up, on the display in
$DISPLAY (or SDL_VIDEODRIVER=offscreen when there is none), and prints each one's median wall time and
the median of the pairwise ratios game / bare.

Each run starts after a pause, as a player's start does, from a machine at rest. Work goes on after a
program has been reaped (the kernel frees the bare window's memory 7-30 ms later) and slows whatever
starts next; timed back to back, the bare window lost far more to it than the game did, and the ratio
read about 0.2 lower than from rest.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


SETTLE_S = 0.3  # longer than what any run leaves behind (runs after 0.15 s time the same)


def timed(command, env):
    time.sleep(SETTLE_S)
    start = time.perf_counter()
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    build = sys.argv[2] if len(sys.argv) > 2 else "build"
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if not env.get("DISPLAY"):
        env["SDL_VIDEODRIVER"] = "offscreen"
    with tempfile.TemporaryDirectory() as data:
        game = [os.path.join(build, "app", "tiptoe"), "--frames", "1", "--data-dir", data]
        bare = [os.path.join(build, "bench", "bare_window")]
        timed(game, env)
        timed(bare, env)
        pairs = [(timed(game, env), timed(bare, env)) for _ in range(runs)]
    print(f"game_ms {statistics.median(g for g, _ in pairs) * 1000:.1f}")
    print(f"bare_ms {statistics.median(b for _, b in pairs) * 1000:.1f}")
    print(f"ratio {statistics.median(g / b for g, b in pairs):.2f}")


if __name__ == "__main__":
    main()
