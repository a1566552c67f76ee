#!/usr/bin/env python3
"""Makes the game's sound clips: soft synthesised tones written as WAV files into assets/audio/.

    python3 tools/make_sounds.py            # rewrites the clips in assets/audio/
    python3 tools/make_sounds.py --check    # exits 1 when a committed clip differs from a fresh run

Synthesised with tools/synth.py (22050 Hz, mono, 16-bit); standard library only, and deterministic.

The clips, by their place in the audio manager's list (assets/scenes/Game.json):
  0 music_title   title and level list music, a slow lullaby loop
  1 music_play    play music, a gentle loop a little livelier than the title's
  2 button_click  a short soft blip
  3 win           a rising arpeggio
  4 lose          a falling, wobbling phrase
  5 button_hover  a very short tick
Loops start and end in silence on a note boundary, so they wrap without a click.
"""

import argparse
import os
import sys

from content_files import write_or_check
from synth import PEAK, RATE, mix_into, normalise, note, silence, tone, wav_bytes


def music(melody, beat, chords, bar_beats):
    """A loop: the melody one note a beat, over a soft chord pad held for each bar."""
    length = beat * len(melody)
    track = silence(length)
    for i, name in enumerate(melody):
        if name:
            mix_into(track, i * beat, tone(note(name), beat * 0.95, 0.6, 0.02, beat * 0.6))
    bar = beat * bar_beats
    for b, chord in enumerate(chords):
        for name in chord:
            mix_into(track, b * bar, tone(note(name), bar, 0.12, bar * 0.3, bar * 0.5, (1.0, 0.1)))
    return normalise(track, PEAK * 0.8)


def music_title():
    melody = ["E4", "G4", "C5", "G4", "A4", "G4", "E4", None, "D4", "F4", "B4", "F4", "G4", "F4", "D4", None]
    return music(melody, 0.3, [("C3", "G3", "E4"), ("G2", "D3", "B3")], 8)


def music_play():
    melody = ["C5", "E5", "G5", "E5", "D5", "F5", "A5", "F5", "E5", "G5", "C6", "G5", "D5", "B4", "G4", None]
    return music(melody, 0.25, [("C3", "G3"), ("F2", "C3"), ("A2", "E3"), ("G2", "D3")], 4)


def button_click():
    return normalise(tone(1320.0, 0.06, 1.0, 0.002, 0.05, (1.0, 0.3)))


def button_hover():
    return normalise(tone(880.0, 0.04, 1.0, 0.002, 0.035, (1.0,)), PEAK * 0.6)


def win():
    track = silence(1.3)
    for i, name in enumerate(["C5", "E5", "G5"]):
        mix_into(track, i * 0.13, tone(note(name), 0.25, 0.8, 0.005, 0.2))
    for name in ["C6", "G5", "E5"]:
        mix_into(track, 0.39, tone(note(name), 0.9, 0.5, 0.01, 0.85))
    return normalise(track)


def lose():
    track = silence(1.5)
    for i, name in enumerate(["G4", "F#4", "F4"]):
        mix_into(track, i * 0.3, tone(note(name), 0.32, 0.8, 0.01, 0.25, vibrato=0.004))
    mix_into(track, 0.9, tone(note("E4"), 0.6, 0.8, 0.01, 0.55, vibrato=0.012))
    return normalise(track)


CLIPS = [
    ("music_title", music_title),
    ("music_play", music_play),
    ("button_click", button_click),
    ("win", win),
    ("lose", lose),
    ("button_hover", button_hover),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed clips")
    args = parser.parse_args()
    outputs = {"audio/%s.wav" % name: wav_bytes(make()) for name, make in CLIPS}
    return write_or_check(outputs, os.path.join(here, "..", "assets"), args.check,
                          lambda path, data: "%s: %.2f s" % (path, (len(data) - 44) / 2 / RATE))


if __name__ == "__main__":
    sys.exit(main())
