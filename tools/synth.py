"""Sound synthesis for the content generators: tones, glides and noise under an envelope, mixed on a
track and written as WAV bytes (22050 Hz, mono, 16-bit: small files for short sounds).

    track = silence(0.6)
    mix_into(track, 0.0, sweep(520, 780, 0.22, vibrato=0.01))
    data = wav_bytes(normalise(track))

Standard library only, and deterministic: noise comes from a seeded generator, so the same calls always
give the same bytes and committed clips can be checked against a fresh run.
"""

import io
import math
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


class Noise:
    """A small deterministic pseudo-random source (a 32-bit LCG)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def envelope(i, n, attack, release):
    """At sample i of n: a linear attack and a squared release that reaches exactly 0 at the end."""
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / release) if release > 0 else 1.0
    return a * r * r


def sweep(f0, f1, seconds, level=1.0, attack=0.01, release=0.1, harmonics=(1.0, 0.3, 0.1), vibrato=0.0,
          vibrato_hz=6.0):
    """A tone gliding from f0 to f1 (Hz): a few harmonics under an envelope, with an optional vibrato
    (a relative depth at vibrato_hz)."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        k = i / max(1, n - 1)
        f = (f0 + (f1 - f0) * k) * (1.0 + vibrato * math.sin(2 * math.pi * vibrato_hz * i / RATE))
        phase += 2 * math.pi * f / RATE
        s = sum(a * math.sin((h + 1) * phase) for h, a in enumerate(harmonics))
        out[i] = s * level * envelope(i, n, attack, release)
    return out


def tone(freq, seconds, level=1.0, attack=0.01, release=0.1, harmonics=(1.0, 0.25, 0.08), vibrato=0.0):
    """A held note of `freq` Hz (a vibrato at 5 Hz)."""
    return sweep(freq, freq, seconds, level, attack, release, harmonics, vibrato, vibrato_hz=5.0)


def noise_burst(seconds, seed, level=1.0, attack=0.002, release=0.2, smooth=0.0):
    """Noise under an envelope; `smooth` (0..1) low-passes it (a splash or a rustle rather than a crack)."""
    n = int(round(seconds * RATE))
    source = Noise(seed)
    out = [0.0] * n
    last = 0.0
    for i in range(n):
        last = last * smooth + source.next() * (1.0 - smooth)
        out[i] = last * level * envelope(i, n, attack, release)
    return out


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(track, start_seconds, sound):
    """Adds `sound` to `track` from `start_seconds` on; what runs past the track's end is cut."""
    start = int(round(start_seconds * RATE))
    for i, s in enumerate(sound):
        if start + i < len(track):
            track[start + i] += s


def normalise(samples, peak=PEAK):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def wav_bytes(samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return buffer.getvalue()
