#!/usr/bin/env python3
"""Writes the game's own sounds into assets/sounds/ as mono 16-bit 22050 Hz WAV files.

Every sound is made here from sine waves and noise (seeded, so running again gives the same
bytes). Looping sounds (engine_hum, tyre_squeal, siren, the music pieces) end exactly
where they begin: their tones are whole cycles of the loop, the tails of late notes wrap round to
the start, and every note ends in a short release instead of being cut off (a cut note clicks,
and the last bar's notes end at the loop's seam).

    python3 tools/assets/sounds/make_sounds.py [OUTPUT_DIR]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buf, start, samples, wrap=False):
    """Mixes `samples` into `buf` from sample `start`; with `wrap` the overflow goes to the start."""
    n = len(buf)
    for k, s in enumerate(samples):
        i = start + k
        if i >= n:
            if not wrap:
                break
            i %= n
        buf[i] += s


def envelope(n, attack, decay):
    """Attack in samples, then an exponential decay with time constant `decay` seconds."""
    out = []
    for k in range(n):
        a = min(1.0, k / attack) if attack > 0 else 1.0
        out.append(a * math.exp(-k / (decay * RATE)))
    return out


def release(samples, seconds=0.012):
    """Fades the last `seconds` out to nothing, so that a note ends without a click."""
    n = min(len(samples) // 4, int(seconds * RATE))
    for k in range(n):
        samples[-1 - k] *= 0.5 - 0.5 * math.cos(math.pi * k / n)
    return samples


def tone(freq, seconds, harmonics=((1, 1.0),), attack=0.005, decay=0.3, amp=1.0):
    """A note: its attack, an exponential decay, and a short release at its end."""
    n = int(seconds * RATE)
    env = envelope(n, int(attack * RATE), decay)
    return release([amp * env[k] * sum(a * math.sin(TAU * freq * h * k / RATE) for h, a in harmonics)
                    for k in range(n)])


def note(name):
    """'A4' -> Hz (equal temperament, A4 = 440)."""
    names = {'C': -9, 'C#': -8, 'D': -7, 'D#': -6, 'E': -5, 'F': -4, 'F#': -3, 'G': -2,
             'G#': -1, 'A': 0, 'A#': 1, 'B': 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def lowpass(samples, cutoff, circular=False):
    """One-pole low-pass; `circular` runs it twice round so a loop joins smoothly."""
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    if circular:
        for s in samples:
            y += a * (s - y)
    out = []
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def normalise(buf, peak):
    top = max(1e-9, max(abs(s) for s in buf))
    return [s * peak / top for s in buf]


def fade_ends(buf, seconds=0.004):
    n = min(len(buf) // 2, int(seconds * RATE))
    for k in range(n):
        buf[k] *= k / n
        buf[-1 - k] *= k / n
    return buf


def write(directory, name, buf):
    path = os.path.join(directory, name + '.wav')
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', max(-32767, min(32767, int(round(s * 32767)))))
                               for s in buf))
    return path


# --- effects -----------------------------------------------------------------------------------

def engine_hum(rng):
    n = RATE  # one second; 55 Hz and its harmonics are whole cycles of it
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 300, circular=True)
    buf = []
    for k in range(n):
        t = k / RATE
        throb = 0.8 + 0.2 * math.sin(TAU * 10 * t)  # ten firing pulses a second
        s = (math.sin(TAU * 55 * t) + 0.6 * math.sin(TAU * 110 * t + 0.5) +
             0.35 * math.sin(TAU * 165 * t + 1.1) + 0.2 * math.sin(TAU * 220 * t + 2.0))
        buf.append(throb * s + 1.2 * noise[k])
    return normalise(buf, 0.7)


def tyre_squeal(rng):
    """Tyres sliding on asphalt: a screech of a few close high tones with a rough edge, looping
    (whole cycles of every tone in its second)."""
    n = RATE
    hiss = lowpass([rng.uniform(-1, 1) for _ in range(n)], 5000, circular=True)
    buf = []
    for k in range(n):
        t = k / RATE
        wobble = 0.75 + 0.25 * math.sin(TAU * 7 * t)
        s = (math.sin(TAU * 1180 * t) + 0.7 * math.sin(TAU * 1240 * t + 0.4) +
             0.4 * math.sin(TAU * 2390 * t + 1.3))
        buf.append(wobble * s + 0.5 * hiss[k])
    return normalise(buf, 0.6)


def click(rng):
    n = int(0.05 * RATE)
    buf = [math.exp(-k / (0.006 * RATE)) * (math.sin(TAU * 1800 * k / RATE) +
                                            0.3 * rng.uniform(-1, 1)) for k in range(n)]
    return fade_ends(normalise(buf, 0.8), 0.001)


def menu_click(rng, freq=1200, seconds=0.08):
    """The menu buttons' click: a pure tone dying away over a sixth of its length, at 12000 of
    the 16-bit range (whole sample values, as the file holds them)."""
    del rng
    n = int(round(seconds * RATE))
    decay = seconds / 6 * RATE
    return [int(12000 * math.sin(TAU * freq * k / RATE) * math.exp(-k / decay)) / 32767
            for k in range(n)]


def menu_click2(rng):
    """The second menu click: the same, lower and longer."""
    return menu_click(rng, freq=800, seconds=0.12)


def coin(rng):
    del rng
    buf = silence(0.45)
    square = ((1, 1.0), (3, 0.3), (5, 0.12))
    add(buf, 0, tone(note('B5'), 0.09, square, decay=0.2, amp=0.6))
    add(buf, int(0.08 * RATE), tone(note('E6'), 0.37, square, decay=0.12, amp=0.7))
    return fade_ends(normalise(buf, 0.8))


def checkpoint(rng):
    """A bright two-note chime, the second note a fifth above, ringing out."""
    del rng
    buf = silence(0.9)
    bell = ((1, 1.0), (2.76, 0.25), (5.4, 0.08))
    add(buf, 0, tone(note('E6'), 0.5, bell, attack=0.002, decay=0.18, amp=0.6))
    add(buf, int(0.12 * RATE), tone(note('B6'), 0.78, bell, attack=0.002, decay=0.28, amp=0.7))
    return fade_ends(normalise(buf, 0.75))


def door_slide(rng):
    """A garage door running on its rails: a rumble with a rattle, a clunk where it stops."""
    seconds = 0.9
    n = int(seconds * RATE)
    rumble = lowpass([rng.uniform(-1, 1) for _ in range(n)], 260)
    hiss = lowpass([rng.uniform(-1, 1) for _ in range(n)], 2400)
    buf = []
    for k in range(n):
        t = k / RATE
        swell = min(1.0, t / 0.08) * min(1.0, (seconds - 0.1 - t) / 0.12) if t < seconds - 0.1 else 0.0
        rattle = 0.5 + 0.5 * math.sin(TAU * 23 * t)
        buf.append(swell * (2.2 * rumble[k] + 0.35 * hiss[k] * rattle))
    add(buf, int((seconds - 0.12) * RATE), tone(95, 0.12, ((1, 1.0), (2.3, 0.4)), decay=0.03, amp=0.8))
    return fade_ends(normalise(buf, 0.7))


def crash(rng):
    n = int(0.9 * RATE)
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 1800)
    buf = [noise[k] * math.exp(-k / (0.16 * RATE)) * 2.5 for k in range(n)]
    add(buf, 0, tone(58, 0.5, decay=0.12, amp=0.9))
    for _ in range(6):  # bent metal: a few inharmonic rings
        add(buf, rng.randrange(0, int(0.05 * RATE)),
            tone(rng.uniform(400, 1900), 0.6, decay=rng.uniform(0.05, 0.2), amp=0.15))
    return fade_ends(normalise(buf, 0.9))


def siren(rng):
    del rng
    n = 2 * RATE  # one wail up and down; the mean pitch makes whole cycles of it
    buf, phase = [], 0.0
    for k in range(n):
        t = k / RATE
        f = 900 - 300 * math.cos(TAU * t / 2.0)
        phase += TAU * f / RATE
        buf.append(math.sin(phase) + 0.25 * math.sin(3 * phase))
    # A steady tone is heard far louder than the short effects of the same peak: it stays well
    # under them, at about the level of a running engine.
    return normalise(buf, 0.35)


def success(rng):
    del rng
    buf = silence(1.3)
    bell = ((1, 1.0), (2, 0.35), (3, 0.12))
    for i, name in enumerate(['C5', 'E5', 'G5', 'C6']):
        last = i == 3
        add(buf, int(i * 0.11 * RATE),
            tone(note(name), 1.3 - i * 0.11 if last else 0.5, bell, decay=0.45 if last else 0.15))
    return fade_ends(normalise(buf, 0.85))


def failure(rng):
    del rng
    buf = silence(1.3)
    tri = ((1, 1.0), (3, -0.11), (5, 0.04))
    for i, name in enumerate(['G4', 'F#4', 'F4']):
        add(buf, int(i * 0.28 * RATE), tone(note(name), 0.3, tri, attack=0.01, decay=0.25))
    # The last one slides down.
    n = int(0.6 * RATE)
    phase, last = 0.0, []
    for k in range(n):
        f = note('E4') * (1.0 - 0.12 * k / n)
        phase += TAU * f / RATE
        last.append(math.exp(-k / (0.35 * RATE)) * min(1.0, k / 200) *
                    (math.sin(phase) - 0.11 * math.sin(3 * phase)))
    add(buf, int(0.84 * RATE), last)
    return fade_ends(normalise(buf, 0.85))


def nitro(rng):
    n = int(0.8 * RATE)
    buf, y1, y2 = [], 0.0, 0.0
    for k in range(n):
        t = k / n
        cutoff = 300 + 3500 * t
        a = 1.0 - math.exp(-TAU * cutoff / RATE)
        y1 += a * (rng.uniform(-1, 1) - y1)
        y2 += a * (y1 - y2)
        buf.append((y1 - y2) * math.sin(math.pi * t) ** 0.5)
    return fade_ends(normalise(buf, 0.8))


# --- music -------------------------------------------------------------------------------------

def music(chords, bpm, melody, bass_pattern, drums, rng):
    beat = 60.0 / bpm
    bar = 4 * beat
    n = int(round(len(chords) * bar * RATE))
    buf = [0.0] * n
    pad = ((1, 1.0), (2, 0.25), (3, 0.08))
    for b, chord in enumerate(chords):
        start = int(round(b * bar * RATE))
        for name in chord:
            add(buf, start, tone(note(name), bar, pad, attack=0.08, decay=bar * 0.9, amp=0.16),
                wrap=True)
        for step, offset in enumerate(bass_pattern):
            if offset is None:
                continue
            root = note(chord[0]) / 2.0 ** (1 + offset)
            add(buf, start + int(round(step * beat / 2 * RATE)),
                tone(root, beat * 0.6, ((1, 1.0), (2, 0.5)), attack=0.005, decay=0.18, amp=0.35),
                wrap=True)
    for when, name, length in melody:
        add(buf, int(round(when * beat * RATE)),
            tone(note(name), length * beat + 0.3, ((1, 1.0), (2, 0.2), (4, 0.05)),
                 decay=0.35, amp=0.3), wrap=True)
    if drums:
        for k in range(len(chords) * 8):  # eighth notes
            at = int(round(k * beat / 2 * RATE))
            if k % 4 == 0:  # kick on beats 1 and 3
                kick, phase = [], 0.0
                for i in range(int(0.18 * RATE)):
                    phase += TAU * (120 * math.exp(-i / (0.03 * RATE)) + 45) / RATE
                    kick.append(math.sin(phase) * math.exp(-i / (0.06 * RATE)) * 0.6)
                add(buf, at, release(kick), wrap=True)
            hat = [rng.uniform(-1, 1) * math.exp(-i / (0.012 * RATE)) * (0.09 if k % 2 else 0.05)
                   for i in range(int(0.05 * RATE))]
            add(buf, at, hat, wrap=True)
    return normalise(buf, 0.75)


def riff_melody(riff):
    """One note a beat, each half a beat long."""
    return [(i, name, 0.5) for i, name in enumerate(riff)]


def music_menu(rng):
    chords = [['C4', 'E4', 'G4'], ['A3', 'C4', 'E4'], ['F3', 'A3', 'C4'], ['G3', 'B3', 'D4']]
    melody = [(0, 'E5', 1), (1, 'G5', 1), (2, 'C6', 1.5), (4, 'C5', 1), (5, 'E5', 1),
              (6, 'A5', 1.5), (8, 'F5', 1), (9, 'A5', 1), (10, 'C6', 1.5), (12, 'D5', 1),
              (13, 'G5', 1), (14, 'B5', 1.5)]
    return music(chords, 128, melody, [0, None, None, None, 0, None, None, None], False, rng)


def music_game(rng):
    chords = [['A3', 'C4', 'E4'], ['F3', 'A3', 'C4'], ['C4', 'E4', 'G4'], ['G3', 'B3', 'D4']]
    riff = ['A4', 'C5', 'E5', 'C5', 'F4', 'A4', 'C5', 'A4', 'C5', 'E5', 'G5', 'E5', 'G4', 'B4',
            'D5', 'B4']
    return music(chords, 160, riff_melody(riff), [0, None, 0, 0, None, 0, -1, 0], True, rng)


def music_menu2(rng):
    chords = [['F3', 'A3', 'C4'], ['G3', 'B3', 'D4'], ['E3', 'G3', 'B3'], ['A3', 'C4', 'E4']]
    melody = [(0, 'A5', 1), (1, 'C6', 0.5), (1.5, 'A5', 0.5), (2, 'F5', 2), (4, 'G5', 1),
              (5, 'B5', 1), (6, 'D6', 2), (8, 'E5', 1), (9, 'G5', 1), (10, 'B5', 2),
              (12, 'C6', 1), (13, 'A5', 1), (14, 'E5', 2)]
    return music(chords, 112, melody, [0, None, None, 0, None, None, 0, None], False, rng)


def music_game2(rng):
    chords = [['D4', 'F4', 'A4'], ['A#3', 'D4', 'F4'], ['F3', 'A3', 'C4'], ['C4', 'E4', 'G4']]
    riff = ['D5', 'F5', 'A5', 'F5', 'D5', 'A4', 'D5', 'F5', 'C5', 'E5', 'G5', 'E5', 'C5', 'G4',
            'C5', 'E5']
    return music(chords, 150, riff_melody(riff), [0, 0, None, 0, 0, None, 1, 0], True, rng)


SOUNDS = [
    ('engine_hum', engine_hum), ('tyre_squeal', tyre_squeal), ('click', click), ('menu_click', menu_click),
    ('menu_click2', menu_click2), ('coin', coin), ('checkpoint', checkpoint),
    ('door_slide', door_slide), ('crash', crash),
    ('siren', siren), ('success', success), ('failure', failure), ('nitro', nitro),
    ('music_menu', music_menu), ('music_game', music_game),
    ('music_menu2', music_menu2), ('music_game2', music_game2),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', '..', 'assets', 'sounds')
    os.makedirs(out, exist_ok=True)
    for name, make in SOUNDS:
        buf = make(random.Random(name))
        path = write(out, name, buf)
        print('%-12s %5.2f s  %s' % (name, len(buf) / RATE, os.path.relpath(path)))


if __name__ == '__main__':
    main()
