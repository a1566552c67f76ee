#!/usr/bin/env python3
"""The windowed game's memory on the off-screen video driver: peak RSS after 60 and after 600 frames.

    python3 bench/offscreen_rss.py [build/app/tiptoe]

Each count runs the game as a fresh process (SDL_VIDEODRIVER=offscreen: real GL ES on Mesa's software
rasteriser, no display), in a temporary data folder. A frame that leaves something behind shows as growth
from the first figure to the second.
"""
import os
import subprocess
import sys
import tempfile


def peak_rss_mb(binary, frames):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        game = subprocess.Popen([binary, "--frames", str(frames), "--data-dir", data], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(game.pid, 0)  # this process's own peak, in KiB
        game.returncode = os.waitstatus_to_exitcode(status)
    if game.returncode != 0:
        sys.exit(f"{binary} --frames {frames} failed with {game.returncode}")
    return usage.ru_maxrss / 1024


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/app/tiptoe"
    figures = [(frames, peak_rss_mb(binary, frames)) for frames in (60, 600)]
    for frames, mb in figures:
        print(f"rss_after_{frames}_frames_mb {mb:.1f}")
    print(f"growth_per_frame_kb {(figures[1][1] - figures[0][1]) * 1024 / 540:.1f}")


if __name__ == "__main__":
    main()
