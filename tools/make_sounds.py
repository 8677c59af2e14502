#!/usr/bin/env python3
"""Synthesises Slowshot's sound effects and music loops into resources/Audio/*.wav.

Everything is made here from oscillators, noise, envelopes and a one-pole filter; no
recorded audio is used. The output is deterministic (fixed seeds), so running the tool
again rewrites identical files. Usage: tools/make_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def osc(kind, freq, seconds, sweep_to=None, phase=0.0):
    """An oscillator; the frequency glides exponentially to `sweep_to` when given."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / n if n else 0
        f = freq * ((sweep_to / freq) ** t) if sweep_to else freq
        phase += f / RATE
        p = phase % 1.0
        if kind == "sine":
            v = math.sin(2 * math.pi * p)
        elif kind == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif kind == "saw":
            v = 2.0 * p - 1.0
        else:  # triangle
            v = 4.0 * abs(p - 0.5) - 1.0
        out.append(v)
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def envelope(samples, attack, decay, sustain=0.0, release=0.0, curve=2.0):
    """Attack to 1, decay to `sustain` (with a power curve), hold, then release to 0 at the end."""
    n = len(samples)
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    out = []
    for i, s in enumerate(samples):
        if i < a:
            g = i / max(a, 1)
        elif i < a + d:
            k = (i - a) / max(d, 1)
            g = sustain + (1 - sustain) * (1 - k) ** curve
        else:
            g = sustain
        if r and i > n - r:
            g *= (n - i) / r
        out.append(s * g)
    return out


def lowpass(samples, cutoff, cutoff_end=None):
    out, y = [], 0.0
    n = len(samples)
    for i, s in enumerate(samples):
        c = cutoff if cutoff_end is None else cutoff * ((cutoff_end / cutoff) ** (i / max(n, 1)))
        k = 1 - math.exp(-2 * math.pi * c / RATE)
        y += k * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [s - l for s, l in zip(samples, low)]


def mix(*tracks):
    n = max(len(t) for t, _ in tracks)
    out = [0.0] * n
    for t, gain in tracks:
        for i, s in enumerate(t):
            out[i] += s * gain
    return out


def place(buffer, samples, at_seconds, gain=1.0):
    start = int(at_seconds * RATE)
    for i, s in enumerate(samples):
        if start + i < len(buffer):
            buffer[start + i] += s * gain


def write(folder, name, samples, peak=0.85):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = peak / top
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))
    print(f"wrote {path} ({len(samples) / RATE:.2f} s)")


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


# --- sound effects ---------------------------------------------------------------

def shot():
    crack = envelope(highpass(noise(0.25, 1), 900), 0.001, 0.08, curve=3)
    body = envelope(osc("sine", 180, 0.25, sweep_to=55), 0.001, 0.18, curve=2)
    return mix((crack, 0.8), (lowpass(noise(0.25, 2), 1800, 300), 0.6), (body, 0.9))


def impact():
    thud = envelope(osc("sine", 220, 0.15, sweep_to=80), 0.001, 0.12)
    tick = envelope(highpass(noise(0.15, 3), 2500), 0.0, 0.03, curve=3)
    return mix((thud, 0.9), (tick, 0.5))


def blood():
    splat = envelope(lowpass(noise(0.3, 4), 1200, 250), 0.005, 0.25, curve=1.5)
    drip = envelope(osc("sine", 700, 0.3, sweep_to=300), 0.05, 0.2)
    return mix((splat, 1.0), (drip, 0.15))


def explosion():
    rumble = envelope(lowpass(noise(1.6, 5), 900, 120), 0.005, 1.5, curve=2.5)
    boom = envelope(osc("sine", 90, 1.6, sweep_to=30), 0.002, 0.9, curve=2)
    crackle = envelope(highpass(noise(1.6, 6), 3000), 0.0, 0.4, curve=4)
    return mix((rumble, 1.0), (boom, 0.9), (crackle, 0.3))


def coin():
    a = envelope(osc("square", note(27), 0.09), 0.001, 0.08, 0.0)  # C7-ish blip
    b = envelope(osc("square", note(34), 0.2), 0.001, 0.18, 0.0)
    out = silence(0.3)
    place(out, lowpass(a, 6000), 0.0, 0.5)
    place(out, lowpass(b, 6000), 0.06, 0.5)
    return out


def click():
    return envelope(mix((osc("triangle", 1400, 0.05, sweep_to=900), 0.7), (highpass(noise(0.05, 7), 4000), 0.2)),
                    0.0, 0.04, curve=3)


def landing():
    thump = envelope(osc("sine", 120, 0.2, sweep_to=50), 0.002, 0.15)
    scuff = envelope(lowpass(noise(0.2, 8), 1500, 400), 0.002, 0.12, curve=2)
    return mix((thump, 1.0), (scuff, 0.5))


def death():
    fall = envelope(osc("saw", 330, 0.9, sweep_to=70), 0.01, 0.85, curve=1.2)
    return mix((lowpass(fall, 2200, 500), 0.8), (landing() + silence(0.7), 0.5))


def laser():
    zap = envelope(osc("square", 1800, 0.35, sweep_to=260), 0.002, 0.3, curve=1.5)
    return lowpass(zap, 5000, 1500)


def wheel_tick():
    return envelope(mix((osc("sine", 2200, 0.04), 0.6), (highpass(noise(0.04, 9), 3000), 0.4)), 0.0, 0.03, curve=4)


def spin():
    """The prize wheel turning: a peg tick at every slot, quick at first and slowing as the wheel
    eases out (4 s, five turns and a bit, as the panel turns it), over a soft whir."""
    seconds, turns, slots = 4.0, 5.5, 8
    out = silence(seconds + 0.2)
    total = turns * slots
    for k in range(1, int(total) + 1):
        at = seconds * (1.0 - (1.0 - k / total) ** 0.25)  # the time the wheel passes peg k (out-quart ease)
        place(out, wheel_tick(), at, 0.5 + 0.5 * k / total)
    whir = envelope(lowpass(noise(seconds, 21), 900, 200), 0.05, seconds - 0.1, curve=1.5)
    place(out, whir, 0.0, 0.25)
    return out


def chime():
    """The checkpoint reached: two bell strokes a fifth apart, E6 then B6."""
    out = silence(0.8)
    for i, semis in enumerate([19, 26]):
        f, length = note(semis), 0.65
        bell = mix((osc("sine", f, length), 1.0), (osc("sine", f * 2.0, length), 0.3), (osc("sine", f * 2.76, length), 0.12))
        place(out, envelope(bell, 0.002, length, curve=3), i * 0.12, 0.8 if i == 0 else 1.0)
    return out


def chest_open():
    """A chest or an offer taken: the lid's creak and thump, then a rising sparkle."""
    out = silence(0.9)
    creak = envelope(lowpass(osc("saw", 140, 0.16, sweep_to=260), 1400), 0.01, 0.15, curve=1.5)
    thump = envelope(osc("sine", 170, 0.14, sweep_to=70), 0.001, 0.12)
    place(out, creak, 0.0, 0.35)
    place(out, mix((thump, 0.9), (envelope(lowpass(noise(0.14, 12), 1200), 0.001, 0.08, curve=2), 0.4)), 0.14)
    for i, semis in enumerate([27, 31, 34, 39]):  # C7 major, up to the octave
        tone = envelope(osc("triangle", note(semis), 0.35), 0.002, 0.33, curve=2)
        place(out, lowpass(tone, 7000), 0.2 + i * 0.06, 0.45)
    place(out, envelope(highpass(noise(0.5, 13), 5000), 0.05, 0.45, curve=2), 0.22, 0.12)
    return out


def sting(intervals, wave_kind, seconds_per_note, seed_tail):
    out = silence(seconds_per_note * len(intervals) + 0.8)
    for i, semis in enumerate(intervals):
        last = i == len(intervals) - 1
        length = 0.9 if last else seconds_per_note * 1.5
        tone = envelope(osc(wave_kind, note(semis), length), 0.005, length * 0.9, 0.0, curve=1.5)
        harmony = envelope(osc("sine", note(semis + 12), length), 0.005, length * 0.8, curve=2)
        place(out, lowpass(mix((tone, 0.6), (harmony, 0.3)), 4000), i * seconds_per_note)
    return out


def win():
    return sting([3, 7, 10, 15], "square", 0.11, 10)   # C major arpeggio up to the octave


def lose():
    return sting([10, 6, 3, -2], "triangle", 0.2, 11)  # a falling minor line


# --- music loops ---------------------------------------------------------------

def kick():
    return envelope(osc("sine", 150, 0.25, sweep_to=45), 0.001, 0.22, curve=2)


def snare(seed):
    return mix((envelope(highpass(noise(0.2, seed), 1200), 0.001, 0.15, curve=2.5), 0.7),
               (envelope(osc("triangle", 190, 0.2), 0.001, 0.08), 0.4))


def hat(seed):
    return envelope(highpass(noise(0.06, seed), 6000), 0.0, 0.04, curve=3)


def music(bpm, chords, bass_wave, lead_wave, pattern_seed, bars_per_chord=1, swing=0.0):
    """Four or eight bars: drums, a bass on the chord roots and an arpeggio over the chord."""
    beat = 60.0 / bpm
    bars = len(chords) * bars_per_chord
    total = bars * 4 * beat
    out = silence(total + 0.001)
    rng = random.Random(pattern_seed)
    step = beat / 4  # sixteenths
    for bar in range(bars):
        root, quality = chords[bar // bars_per_chord]
        third = 3 if quality == "m" else 4
        tones = [root, root + third, root + 7, root + 12]
        t0 = bar * 4 * beat
        for b in range(4):
            place(out, kick(), t0 + b * beat, 0.9 if b % 2 == 0 else 0.0)
            if b % 2 == 1:
                place(out, snare(pattern_seed * 10 + bar * 4 + b), t0 + b * beat, 0.45)
            for s in range(4):
                place(out, hat(pattern_seed * 100 + bar * 16 + b * 4 + s), t0 + b * beat + s * step + (swing * step if s % 2 else 0),
                      0.12 if s % 2 else 0.2)
        for e in range(8):  # bass in eighths
            f = note(root - 24 + (12 if e % 4 == 3 else 0))
            tone = envelope(osc(bass_wave, f, beat / 2), 0.003, beat * 0.4, 0.3, release=0.02)
            place(out, lowpass(tone, 700), t0 + e * beat / 2, 0.5)
        order = [0, 1, 2, 3, 2, 1, 2, 3] if pattern_seed % 2 else [0, 2, 1, 3, 0, 2, 3, 1]
        for s in range(16):  # arpeggio in sixteenths, a few rests for air
            if rng.random() < 0.18:
                continue
            semis = tones[order[s % 8]]
            tone = envelope(osc(lead_wave, note(semis), step * 1.2), 0.002, step, 0.0, curve=1.5)
            place(out, lowpass(tone, 3200), t0 + s * step, 0.22)
        pad = envelope(mix(*[(osc("triangle", note(t - 12), 4 * beat), 0.25) for t in tones[:3]]), 0.3, 3.5 * beat, 0.4,
                       release=0.3)
        place(out, lowpass(pad, 1500), t0, 0.35)
    return out[: int(total * RATE)]  # exactly the loop length: it wraps without a gap


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "Audio")
    os.makedirs(folder, exist_ok=True)
    for name, fn in [("Shot", shot), ("Impact", impact), ("Blood", blood), ("Explosion", explosion), ("Coin", coin),
                     ("Click", click), ("Land", landing), ("Death", death), ("Laser", laser), ("WheelTick", wheel_tick),
                     ("Win", win), ("Lose", lose), ("Checkpoint", chime), ("ChestOpen", chest_open), ("Spin", spin)]:
        write(folder, name, fn())
    # Three level loops: a driving minor groove, a brighter major one, a tense slow one.
    write(folder, "Music1", music(112, [(-12 + 0, "m"), (-12 - 4, ""), (-12 - 9, ""), (-12 - 2, "")], "saw", "square", 1), 0.7)
    write(folder, "Music2", music(124, [(-12 + 3, ""), (-12 - 2, ""), (-12 + 0, "m"), (-12 - 4, "")], "square", "triangle", 2,
                                  swing=0.2), 0.7)
    write(folder, "Music3", music(96, [(-12 - 7, "m"), (-12 - 5, "m"), (-12 - 7, "m"), (-12 - 8, "")], "triangle", "saw", 3), 0.7)
    # The level end's offer: a light, bright loop that takes over from the level's music.
    write(folder, "MusicOffer", music(128, [(-12 + 7, ""), (-12 + 0, ""), (-12 + 5, ""), (-12 + 2, "m")], "triangle", "square",
                                      4, swing=0.1), 0.7)


if __name__ == "__main__":
    main()
