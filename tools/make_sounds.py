#!/usr/bin/env python3
"""Makes the game's sound clips: soft synthesised tones written as WAV files into assets/audio/.

    python3 tools/make_sounds.py            # rewrites the clips in assets/audio/
    python3 tools/make_sounds.py --out DIR  # somewhere else

Standard library only, and deterministic: the same script always writes the same bytes, so the
committed clips can be checked against a fresh run. 22050 Hz, mono, 16-bit: small files for short sounds.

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
import math
import os
import struct
import wave

RATE = 22050
PEAK = 0.3  # of full scale: soft, with room for several sounds at once


def note(name):
    """Frequency of a note such as "C4", "F#3", "Bb4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semitone + 12 * (octave - 4)) / 12.0)


def envelope(i, length, attack, release):
    """A linear attack and an exponential-looking release that reaches exactly 0 at the end."""
    t = i / RATE
    total = length / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    left = total - t
    r = min(1.0, left / release) if release > 0 else 1.0
    return a * r * r


def tone(freq, seconds, level=1.0, attack=0.01, release=0.1, harmonics=(1.0, 0.25, 0.08), vibrato=0.0):
    """A note: a few harmonics of `freq` under an envelope."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        f = freq * (1.0 + vibrato * math.sin(2 * math.pi * 5.0 * i / RATE))
        phase += 2 * math.pi * f / RATE
        s = 0.0
        for k, amp in enumerate(harmonics, start=1):
            s += amp * math.sin(k * phase)
        out[i] = s * level * envelope(i, n, attack, release)
    return out


def mix_into(track, start_seconds, sound):
    start = int(round(start_seconds * RATE))
    for i, s in enumerate(sound):
        if start + i < len(track):
            track[start + i] += s


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def normalise(samples, peak=PEAK):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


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


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "audio"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in CLIPS:
        samples = make()
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        print("%s: %.2f s" % (os.path.relpath(path), len(samples) / RATE))


if __name__ == "__main__":
    main()
