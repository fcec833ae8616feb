#!/usr/bin/env python3
"""Writes the battle's short sound effects (assets/sounds/wav/*.wav) and their clip assets.

Every sound is synthesised here from sine, saw and noise voices with simple envelopes, with a
fixed seed, so running the script again writes the same files. Needs only python3's standard
library:  python3 scripts/make_sounds.py
"""

import json
import math
import os
import random
import struct
import wave

RATE = 22050  # samples per second, mono, 16 bit
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def envelope(t, length, attack=0.005, curve=4.0):
    """A fast rise, then an exponential-looking fall to silence at `length`."""
    if t < attack:
        return t / attack
    rest = max(0.0, 1.0 - (t - attack) / max(length - attack, 1e-6))
    return rest ** curve


class Noise:
    """White noise through a one-pole low-pass filter (lower cutoff: duller)."""

    def __init__(self, rng, cutoff):
        self.rng = rng
        self.alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
        self.value = 0.0

    def next(self):
        self.value += self.alpha * (self.rng.uniform(-1.0, 1.0) - self.value)
        return self.value


def render(length, voice):
    n = int(length * RATE)
    return [voice(i / RATE) for i in range(n)]


def write(name, samples, gain=0.8):
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = gain * 32767.0 / peak
    frames = b"".join(struct.pack("<h", int(max(-32767, min(32767, s * scale)))) for s in samples)
    path = os.path.join(ROOT, "wav", name + ".wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    clip = {"kind": "audioClip", "file": "sounds/wav/" + name + ".wav"}
    with open(os.path.join(ROOT, "clips", name + ".json"), "w") as doc:
        json.dump(clip, doc)
        doc.write("\n")


def saw(phase):
    return 2.0 * (phase - math.floor(phase + 0.5))


def sweep(start, end, length):
    """The phase of a tone gliding from `start` to `end` Hz over `length` seconds."""
    k = (end - start) / length
    return lambda t: start * t + 0.5 * k * t * t


def main():
    os.makedirs(os.path.join(ROOT, "wav"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "clips"), exist_ok=True)
    rng = random.Random(4611)

    # A zombie's swipe: a low growl gliding down with a breathy edge.
    for index, (start, end) in enumerate([(180.0, 90.0), (150.0, 70.0)], 1):
        growl = sweep(start, end, 0.22)
        breath = Noise(rng, 1800.0)
        write("zombie_attack_%d" % index,
              render(0.22, lambda t: envelope(t, 0.22, 0.01, 2.0) * (0.7 * saw(growl(t)) + 0.4 * breath.next())))

    # A gunshot: a bright noise crack over a short low thump.
    crack, body = Noise(rng, 6000.0), sweep(120.0, 45.0, 0.16)
    write("shot", render(0.16, lambda t: envelope(t, 0.16, 0.001, 6.0) * crack.next()
                         + envelope(t, 0.16, 0.002, 3.0) * 0.6 * math.sin(2 * math.pi * body(t))))

    # A flamethrower's or fire turret's burst: a soft rushing noise.
    rush = Noise(rng, 900.0)
    write("flame", render(0.3, lambda t: envelope(t, 0.3, 0.04, 1.5) * rush.next()))

    # Hits: dull thuds of three sizes.
    for index, (pitch, length) in enumerate([(110.0, 0.09), (95.0, 0.11), (130.0, 0.08)], 1):
        thud, grit = sweep(pitch, pitch * 0.5, length), Noise(rng, 1200.0)
        write("hit_%d" % index, render(length, lambda t: envelope(t, length, 0.002, 3.0)
                                       * (math.sin(2 * math.pi * thud(t)) + 0.35 * grit.next())))

    # A human falls: a short falling cry.
    cry = sweep(520.0, 260.0, 0.35)
    write("human_die", render(0.35, lambda t: envelope(t, 0.35, 0.02, 1.5)
                              * (math.sin(2 * math.pi * cry(t)) + 0.3 * math.sin(4 * math.pi * cry(t)))
                              * (1.0 + 0.2 * math.sin(2 * math.pi * 9.0 * t))))

    # A zombie falls apart: a wet, low squelch.
    squelch = Noise(rng, 500.0)
    write("zombie_die", render(0.3, lambda t: envelope(t, 0.3, 0.005, 2.0) * squelch.next()
                               * (1.0 + math.sin(2 * math.pi * 23.0 * t))))

    # Wood and metal giving way: a crack and a ringing knock.
    splinter, knock = Noise(rng, 3500.0), sweep(260.0, 180.0, 0.4)
    write("break", render(0.4, lambda t: envelope(t, 0.4, 0.001, 5.0) * splinter.next()
                          + envelope(t, 0.4, 0.002, 2.5) * 0.5 * math.sin(2 * math.pi * knock(t))))

    # A barrel going up: a long rumbling boom.
    boom, low = Noise(rng, 400.0), sweep(70.0, 30.0, 0.7)
    write("explosion", render(0.7, lambda t: envelope(t, 0.7, 0.003, 2.0)
                              * (boom.next() + 0.5 * math.sin(2 * math.pi * low(t)))))

    # Raised zombies: a rising groan.
    groan, hiss = sweep(90.0, 160.0, 0.35), Noise(rng, 2500.0)
    write("zombie_spawn", render(0.35, lambda t: envelope(t, 0.35, 0.05, 1.2)
                                 * (0.8 * saw(groan(t)) + 0.15 * hiss.next())))

    # A dead civilian rises: a hollow, eerie upward glide.
    eerie = sweep(220.0, 440.0, 0.6)
    write("zombie_rise", render(0.6, lambda t: envelope(t, 0.6, 0.1, 1.0)
                                * (math.sin(2 * math.pi * eerie(t)) + 0.5 * math.sin(2 * math.pi * 1.5 * eerie(t)))))

    # The horde ranks up: three rising notes and a held chord.
    notes = [(0.0, 392.0), (0.12, 494.0), (0.24, 587.0), (0.36, 784.0)]

    def fanfare(t):
        value = 0.0
        for start, pitch in notes:
            if t >= start:
                local = t - start
                hold = 0.5 if pitch == notes[-1][1] else 0.2
                value += envelope(local, hold, 0.01, 1.5) * (saw(pitch * local) * 0.4 + math.sin(2 * math.pi * pitch * local))
        return value

    write("rank_up", render(0.9, fanfare))


if __name__ == "__main__":
    main()
