#!/usr/bin/env python3
"""Makes the game's sound effects (data/sound/*.wav) and music pieces (data/music/*.mid).

Everything is synthesised or composed here from fixed seeds, so running the script again gives the
same files byte for byte. Standard library only.

    python3 tools/gen-audio/gen_audio.py [--out DATA_DIR]
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 44100

# ---------------------------------------------------------------------------------------------
# Sound effects
# ---------------------------------------------------------------------------------------------


def envelope(n, attack, release):
    """Linear fade in over `attack` samples and a raised-cosine fade out over `release` samples, so
    that every effect starts and ends at exactly zero and never clicks."""
    env = [1.0] * n
    for i in range(min(attack, n)):
        env[i] = i / attack
    for i in range(min(release, n)):
        k = n - 1 - i
        env[k] *= 0.5 - 0.5 * math.cos(math.pi * i / release)
    return env


def lowpass(samples, cutoff):
    """A one-pole low-pass filter."""
    a = math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in samples:
        y = (1 - a) * x + a * y
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bell(freq, seconds, decay, partials=((1, 1.0), (2.0, 0.35), (3.0, 0.12), (4.2, 0.06))):
    """A soft bell or mallet tone: a few harmonics, each dying away faster than the one below."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, amp in partials:
        f = freq * ratio
        if f > RATE / 2.5:
            continue
        d = decay * (1 + ratio * 0.6)
        w = 2 * math.pi * f / RATE
        attack = 0.004 * RATE  # a few milliseconds of onset, so a new note does not click
        for i in range(n):
            out[i] += amp * math.sin(w * i) * math.exp(-d * i / RATE) * min(1.0, i / attack)
    return out


def mix_into(dest, src, start_seconds, gain=1.0):
    start = int(start_seconds * RATE)
    for i, x in enumerate(src):
        if start + i < len(dest):
            dest[start + i] += gain * x


def finish(samples, peak, attack_ms=3, release_ms=20):
    """Scales to the given peak (a fraction of full scale) and applies the click-free fades."""
    top = max(abs(x) for x in samples) or 1.0
    env = envelope(len(samples), int(attack_ms * RATE / 1000), int(release_ms * RATE / 1000))
    return [x / top * peak * e for x, e in zip(samples, env)]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in samples)
        w.writeframes(frames)


def make_step():
    """A soft, short footstep: a low damped knock with a little brushed noise on top."""
    rng = random.Random(101)
    n = int(0.14 * RATE)
    knock = [math.sin(2 * math.pi * (150 - 60 * i / n) * i / RATE) * math.exp(-38 * i / RATE) for i in range(n)]
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 2400)
    noise = [x * math.exp(-60 * i / RATE) for i, x in enumerate(noise)]
    out = [k + 0.9 * s for k, s in zip(knock, noise)]
    return finish(out, 0.45, attack_ms=2, release_ms=25)


def make_crate():
    """A wooden crate shoved over stone: a dull thud, then a short, rough scrape that slows down."""
    rng = random.Random(202)
    n = int(0.38 * RATE)
    thud = [math.sin(2 * math.pi * (95 - 30 * i / n) * i / RATE) * math.exp(-22 * i / RATE) for i in range(n)]
    raw = [rng.uniform(-1, 1) for _ in range(n)]
    scrape = highpass(lowpass(raw, 1400), 180)
    out = []
    for i in range(n):
        t = i / RATE
        # The grain of the scrape: a wobble that slows as the crate comes to rest.
        grain = 0.6 + 0.4 * math.sin(2 * math.pi * (28 - 40 * t) * t)
        body = min(1.0, t / 0.03) * math.exp(-5.5 * t)
        out.append(thud[i] * 0.8 + scrape[i] * 2.2 * grain * body)
    return finish(out, 0.6, attack_ms=3, release_ms=60)


def note_freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def make_finish_level():
    """A bright rising arpeggio that settles on a ringing major chord."""
    seconds = 1.9
    out = [0.0] * int(seconds * RATE)
    for k, (note, at) in enumerate(((72, 0.0), (76, 0.11), (79, 0.22), (84, 0.33))):
        mix_into(out, bell(note_freq(note), seconds - at, 3.2 if k < 3 else 2.2), at, 0.8 if k < 3 else 1.0)
    for note in (72, 76, 79):
        mix_into(out, bell(note_freq(note), seconds - 0.45, 2.6, ((1, 1.0), (2, 0.2))), 0.45, 0.35)
    return finish(out, 0.7, attack_ms=2, release_ms=250)


def make_finish_game():
    """A short fanfare: two rising figures, then a full chord that swells and fades."""
    seconds = 3.6
    out = [0.0] * int(seconds * RATE)
    figure = [(67, 0.0), (72, 0.12), (76, 0.24), (79, 0.36), (76, 0.6), (79, 0.72), (84, 0.84)]
    for note, at in figure:
        mix_into(out, bell(note_freq(note), 0.9, 4.0), at, 0.75)
    chord_at = 1.15
    length = seconds - chord_at
    for note, gain in ((60, 0.7), (64, 0.55), (67, 0.55), (72, 0.6), (76, 0.45), (84, 0.35)):
        f = note_freq(note)
        n = int(length * RATE)
        tone = []
        for i in range(n):
            t = i / RATE
            swell = min(1.0, t / 0.08) * math.exp(-1.1 * t)
            vib = 1 + 0.004 * math.sin(2 * math.pi * 5.2 * t)
            ph = 2 * math.pi * f * vib * t
            tone.append(swell * (math.sin(ph) + 0.3 * math.sin(2 * ph) + 0.12 * math.sin(3 * ph)))
        mix_into(out, tone, chord_at, gain)
    mix_into(out, bell(note_freq(96), length, 2.0), chord_at, 0.25)
    return finish(out, 0.72, attack_ms=2, release_ms=400)


# ---------------------------------------------------------------------------------------------
# MIDI writing
# ---------------------------------------------------------------------------------------------

PPQ = 480


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name):
        self.events = []  # (tick, order, bytes)
        self.order = 0
        self.meta(0, 0x03, name.encode("ascii"))

    def add(self, tick, data):
        self.events.append((int(tick), self.order, bytes(data)))
        self.order += 1

    def meta(self, tick, kind, data):
        self.add(tick, bytes([0xFF, kind]) + varlen(len(data)) + data)

    def encode(self, end_tick):
        # Note-offs sort before note-ons at the same tick so repeated notes restart cleanly.
        def key(e):
            tick, order, data = e
            is_off = (data[0] & 0xF0) == 0x80 or ((data[0] & 0xF0) == 0x90 and len(data) > 2 and data[2] == 0)
            return (tick, 0 if is_off else 1, order)

        body = b""
        last = 0
        for tick, _, data in sorted(self.events, key=key):
            body += varlen(tick - last) + data
            last = tick
        body += varlen(max(0, end_tick - last)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + body


class Song:
    def __init__(self, name, tempo, beats_per_bar):
        self.name = name
        self.tempo = tempo
        self.bpb = beats_per_bar
        self.conductor = Track(name)
        self.conductor.meta(0, 0x51, struct.pack(">I", int(60_000_000 / tempo))[1:])
        self.conductor.meta(0, 0x58, bytes([beats_per_bar, 2, 24, 8]))
        self.tracks = {}
        self.end = 0

    def channel(self, ch, name, program, volume, pan, reverb=60, chorus=0):
        t = Track(name)
        if ch != 9:
            t.add(0, [0xC0 | ch, program])
        t.add(0, [0xB0 | ch, 7, volume])
        t.add(0, [0xB0 | ch, 10, pan])
        t.add(0, [0xB0 | ch, 91, reverb])
        t.add(0, [0xB0 | ch, 93, chorus])
        self.tracks[ch] = t
        return t

    def program(self, ch, beat, program):
        self.tracks[ch].add(beat * PPQ, [0xC0 | ch, program])

    def note(self, ch, beat, beats, pitch, velocity):
        if pitch is None:
            return
        start = int(round(beat * PPQ))
        stop = int(round((beat + beats) * PPQ)) - 4  # a hair of air between repeated notes
        velocity = max(1, min(127, int(velocity)))
        pitch = max(0, min(127, int(pitch)))
        self.tracks[ch].add(start, [0x90 | ch, pitch, velocity])
        self.tracks[ch].add(max(start + 1, stop), [0x80 | ch, pitch, 0])
        self.end = max(self.end, stop)

    def seconds(self):
        return self.end / PPQ * 60 / self.tempo

    def encode(self):
        end = self.end + PPQ  # one beat of air so the last chord can ring
        tracks = [self.conductor] + [self.tracks[k] for k in sorted(self.tracks)]
        head = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
        return head + b"".join(t.encode(end) for t in tracks)


# ---------------------------------------------------------------------------------------------
# Harmony and melody
# ---------------------------------------------------------------------------------------------

MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
}


class Key:
    def __init__(self, tonic, mode):
        self.tonic = tonic  # MIDI note of the tonic in the fourth octave, e.g. 60 for C
        self.mode = mode
        self.steps = MODES[mode]

    def pitch(self, degree, chord=None):
        """MIDI pitch of a scale degree counted from 0 (the tonic), any octave. In minor, the seventh
        is raised over a major dominant chord ("V") so that cadences lead home."""
        octave, d = divmod(degree, 7)
        p = self.tonic + 12 * octave + self.steps[d]
        if self.mode == "minor" and d == 6 and chord is not None and chord.rstrip("7") == "V":
            p += 1
        return p

    def triad(self, chord):
        root, seventh = degree_of(chord)
        degrees = [root, root + 2, root + 4] + ([root + 6] if seventh else [])
        return [self.pitch(d, chord) for d in degrees]


ROMAN = {"I": 0, "II": 1, "III": 2, "IV": 3, "V": 4, "VI": 5, "VII": 6}


def degree_of(symbol):
    """'V' or 'vi' or 'V7' -> (scale degree from 0, seventh?). Case is only for reading."""
    seventh = symbol.endswith("7")
    core = symbol.rstrip("7").upper()
    return ROMAN[core], seventh


def fit_octave(pitch, previous, low, high):
    """Moves a pitch by octaves to lie near the previous note, inside [low, high]."""
    best = None
    for shift in range(-4, 5):
        p = pitch + 12 * shift
        if low <= p <= high:
            if best is None or abs(p - previous) < abs(best - previous):
                best = p
    return best if best is not None else max(low, min(high, pitch))


RHYTHMS_4 = [
    [1, 1, 1, 1],
    [1.5, 0.5, 1, 1],
    [1, 0.5, 0.5, 1, 1],
    [0.5, 0.5, 1, 2],
    [2, 1, 1],
    [1, 1, 2],
    [1.5, 0.5, 2],
    [0.5, 0.5, 0.5, 0.5, 1, 1],
    [1, 0.5, 0.5, 2],
    [0.75, 0.25, 1, 0.75, 0.25, 1],
]
RHYTHMS_3 = [
    [1, 1, 1],
    [2, 1],
    [1.5, 0.5, 1],
    [1, 0.5, 0.5, 1],
    [0.5, 0.5, 1, 1],
]
CADENCE_4 = [[2, 2], [1, 1, 2], [4], [3, 1]]
CADENCE_3 = [[3], [2, 1], [1, 2]]


def make_motif(rng, beats_per_bar):
    """One bar of melody as (start beat, length, scale step above the chord's root). Notes on strong
    beats take chord tones; the others move by step, so the tune sings and fits any chord."""
    rhythm = rng.choice(RHYTHMS_4 if beats_per_bar == 4 else RHYTHMS_3)
    notes, beat, step = [], 0.0, rng.choice([0, 2, 4, 4, 7])
    for length in rhythm:
        strong = beat == int(beat) and int(beat) % 2 == 0
        if strong:
            step = min((0, 2, 4, 7, -3), key=lambda c: abs(c - step) + rng.random() * 2.5)
        else:
            step += rng.choice([-2, -1, -1, 1, 1, 2])
        notes.append((beat, length, step))
        beat += length
    return notes


def cadence_bar(rng, beats_per_bar, final):
    rhythm = rng.choice(CADENCE_4 if beats_per_bar == 4 else CADENCE_3)
    notes, beat = [], 0.0
    steps = [rng.choice([2, 4, 1]) for _ in rhythm[:-1]] + [0 if final else rng.choice([0, 2, 4])]
    for length, step in zip(rhythm, steps):
        notes.append((beat, length, step))
        beat += length
    return notes


class Arranger:
    """Turns a plan of sections (chords per bar, and a melody given or invented) into a MIDI song
    with melody, harmony, bass and, for some pieces, drums."""

    def __init__(self, song, key, style, rng):
        self.song, self.key, self.style, self.rng = song, key, style, rng
        self.bar = 0
        self.last_melody = key.tonic + 12
        self.last_counter = key.tonic

    def beat_of(self, bar):
        return bar * self.song.bpb

    # --- accompaniment -----------------------------------------------------------------------
    def chord_at(self, chords, bar, beat):
        """Chords of a bar: a symbol or a list of symbols splitting the bar evenly."""
        entry = chords[bar]
        if isinstance(entry, str):
            return entry
        part = self.song.bpb / len(entry)
        return entry[min(len(entry) - 1, int(beat // part))]

    def accompany(self, chords, dynamics=1.0, drums=True, final=False):
        bpb = self.song.bpb
        for i in range(len(chords)):
            start = self.beat_of(self.bar + i)
            entries = chords[i] if isinstance(chords[i], list) else [chords[i]]
            part = bpb / len(entries)
            for j, symbol in enumerate(entries):
                at = start + j * part
                self.harmony(symbol, at, part, dynamics)
                self.bass(symbol, at, part, dynamics)
            if drums and self.style.get("drums"):
                fill = (i == len(chords) - 1) and not final
                self.drum_bar(start, dynamics, fill)

    def voicing(self, chord, low=52, high=72):
        out = []
        for p in self.key.triad(chord):
            while p < low:
                p += 12
            while p > high:
                p -= 12
            out.append(p)
        return sorted(set(out))

    def harmony(self, symbol, at, length, dyn):
        ch, kind = 2, self.style["accomp"]
        vel = self.style.get("accomp_vel", 58) * dyn
        chord = self.voicing(symbol)
        if kind == "pad":
            for p in chord:
                self.song.note(ch, at, length, p, vel)
        elif kind == "arp":
            pattern = [chord[0], chord[-1], chord[1 % len(chord)], chord[-1]] + [chord[0] + 12, chord[-1], chord[1 % len(chord)], chord[-1]]
            steps = int(length * 2)
            for k in range(steps):
                self.song.note(ch, at + k * 0.5, 0.5, pattern[k % len(pattern)], vel * (1.0 if k % 2 == 0 else 0.8))
        elif kind == "arp16":
            pattern = [chord[0], chord[1 % len(chord)], chord[-1], chord[1 % len(chord)]]
            for k in range(int(length * 4)):
                self.song.note(ch, at + k * 0.25, 0.25, pattern[k % 4] + (12 if (k // 4) % 2 else 0), vel * (1.0 if k % 4 == 0 else 0.75))
        elif kind == "waltz":
            for k in range(1, int(length)):
                for p in chord:
                    self.song.note(ch, at + k, 0.8, p, vel * (0.9 if k == 1 else 0.75))
        elif kind == "offbeat":
            for k in range(int(length)):
                if (at + k) % 2 == 1:
                    for p in chord:
                        self.song.note(ch, at + k, 0.6, p, vel)
        elif kind == "strum":
            for k in range(int(length)):
                for n, p in enumerate(chord):
                    self.song.note(ch, at + k + n * 0.03, 0.9 - n * 0.03, p, vel * (1.0 if k % 2 == 0 else 0.8))
        elif kind == "alberti":
            pattern = [chord[0], chord[-1], chord[1 % len(chord)], chord[-1]]
            for k in range(int(length * 2)):
                self.song.note(ch, at + k * 0.5, 0.5, pattern[k % 4], vel * (1.0 if k % 4 == 0 else 0.8))
        if self.style.get("pad2") is not None:
            for p in self.voicing(symbol.rstrip("7"), 55, 76):
                self.song.note(4, at, length, p, self.style.get("pad2_vel", 40) * dyn)

    def bass(self, symbol, at, length, dyn):
        ch, kind = 3, self.style["bass"]
        degree, _ = degree_of(symbol)
        root = self.key.pitch(degree, symbol)
        while root >= 48:
            root -= 12
        while root < 36:
            root += 12
        fifth = self.key.pitch(degree + 4, symbol)
        while fifth >= root + 12:
            fifth -= 12
        while fifth <= root:
            fifth += 12
        vel = self.style.get("bass_vel", 80) * dyn
        if kind == "whole":
            self.song.note(ch, at, length, root, vel)
        elif kind == "halves":
            half = length / 2
            self.song.note(ch, at, half, root, vel)
            self.song.note(ch, at + half, half, fifth if length >= 2 else root, vel * 0.9)
        elif kind == "walk":
            third = self.key.pitch(degree + 2, symbol)
            while third <= root:
                third += 12
            line = [root, third, fifth, fifth + 2 if fifth + 2 < root + 12 else fifth - 1]
            for k in range(int(length)):
                self.song.note(ch, at + k, 1, line[k % 4], vel * (1.0 if k == 0 else 0.85))
        elif kind == "octave":
            for k in range(int(length * 2)):
                self.song.note(ch, at + k * 0.5, 0.5, root + (12 if k % 2 else 0), vel * (1.0 if k % 2 == 0 else 0.8))
        elif kind == "downbeat":
            self.song.note(ch, at, min(length, 1.0), root, vel)
        elif kind == "pulse":
            for k in range(int(length)):
                self.song.note(ch, at + k, 0.9, root, vel * (1.0 if k == 0 else 0.8))

    def drum_bar(self, at, dyn, fill):
        kind = self.style["drums"]
        bpb = self.song.bpb
        v = self.style.get("drum_vel", 70) * dyn
        s = self.song
        if kind == "soft":
            for k in range(bpb * 2):
                s.note(9, at + k * 0.5, 0.25, 42, v * (0.7 if k % 2 == 0 else 0.5))
            s.note(9, at, 0.5, 36, v)
            if bpb == 4:
                s.note(9, at + 2, 0.5, 36, v * 0.85)
                s.note(9, at + 1, 0.5, 37, v * 0.8)
                s.note(9, at + 3, 0.5, 37, v * 0.8)
        elif kind == "brush":
            for k in range(bpb):
                s.note(9, at + k, 0.5, 51, v * 0.6)
            s.note(9, at, 0.5, 35, v * 0.8)
            if bpb == 4:
                s.note(9, at + 1, 0.5, 38, v * 0.45)
                s.note(9, at + 3, 0.5, 38, v * 0.45)
        elif kind == "march":
            s.note(9, at, 0.5, 36, v)
            for k in range(bpb * 2):
                s.note(9, at + k * 0.5, 0.25, 38, v * (0.6 if k % 2 == 0 else 0.4))
        elif kind == "shaker":
            for k in range(bpb * 4):
                s.note(9, at + k * 0.25, 0.2, 70, v * (0.55 if k % 4 == 0 else 0.35))
            s.note(9, at, 0.5, 36, v * 0.8)
        elif kind == "waltz":
            s.note(9, at, 0.5, 35, v * 0.8)
            s.note(9, at + 1, 0.5, 42, v * 0.5)
            s.note(9, at + 2, 0.5, 42, v * 0.5)
        if fill:
            for k in range(4):
                s.note(9, at + bpb - 1 + k * 0.25, 0.25, [45, 47, 48, 50][k] if kind != "waltz" else 42, v * 0.7)

    # --- melody ------------------------------------------------------------------------------
    def play_line(self, ch, notes, chords, vel, low, high, transpose_steps=0, counter=False):
        """Places notes given as (bar, beat, length, scale step above the chord root or None for an
        absolute degree given in `abs`)."""
        for bar, beat, length, step, absolute in notes:
            symbol = self.chord_at(chords, bar, beat)
            degree, _ = degree_of(symbol)
            if absolute is not None:
                d = absolute + transpose_steps
            else:
                d = degree + step + transpose_steps
            pitch = self.key.pitch(d, symbol)
            prev = self.last_counter if counter else self.last_melody
            pitch = fit_octave(pitch, prev, low, high) if absolute is None else pitch
            accent = 1.0 if beat == 0 else (0.92 if beat == int(beat) else 0.82)
            self.song.note(ch, self.beat_of(self.bar + bar) + beat, length, pitch, vel * accent)
            if counter:
                self.last_counter = pitch
            else:
                self.last_melody = pitch

    def invent(self, chords, phrase_motifs, final=False):
        """A melody for the bars of `chords` from the section's motifs: a, b, a, cadence per four bars."""
        notes = []
        a, b = phrase_motifs
        for i in range(len(chords)):
            pos = i % 4
            last_of_phrase = pos == 3
            if last_of_phrase:
                bar_notes = cadence_bar(self.rng, self.song.bpb, final and i == len(chords) - 1)
            else:
                bar_notes = a if pos in (0, 2) else b
                if pos == 2 and i >= 4 and self.rng.random() < 0.5:
                    bar_notes = [(bt, ln, st + 2) for bt, ln, st in a]  # the motif one third higher
            for beat, length, step in bar_notes:
                notes.append((i, beat, length, step, None))
        return notes


def given_melody(key, tokens, bpb):
    """Notes of a known tune: (scale degree from 1, or None for a rest; length in beats)."""
    notes, beat = [], 0.0
    for degree, length in tokens:
        if degree is not None:
            bar, at = divmod(beat, bpb)
            notes.append((int(bar), at, length, None, degree - 1))
        beat += length
    return notes


# ---------------------------------------------------------------------------------------------
# The pieces
# ---------------------------------------------------------------------------------------------

# Tunes in the public domain, written as (scale degree, beats); 8 is the octave above, 0 and -2 the
# seventh and fifth below. Each comes with its chords, one entry per bar.
ODE = ([(3, 1), (3, 1), (4, 1), (5, 1), (5, 1), (4, 1), (3, 1), (2, 1), (1, 1), (1, 1), (2, 1), (3, 1), (3, 1.5), (2, 0.5), (2, 2),
        (3, 1), (3, 1), (4, 1), (5, 1), (5, 1), (4, 1), (3, 1), (2, 1), (1, 1), (1, 1), (2, 1), (3, 1), (2, 1.5), (1, 0.5), (1, 2),
        (2, 1), (2, 1), (3, 1), (1, 1), (2, 1), (3, 0.5), (4, 0.5), (3, 1), (1, 1), (2, 1), (3, 0.5), (4, 0.5), (3, 1), (2, 1),
        (1, 1), (2, 1), (-2, 2),
        (3, 1), (3, 1), (4, 1), (5, 1), (5, 1), (4, 1), (3, 1), (2, 1), (1, 1), (1, 1), (2, 1), (3, 1), (2, 1.5), (1, 0.5), (1, 2)],
       ["I", "V", "I", ["V", "V7"], "I", "V", "I", ["V", "I"], "V", ["V", "I"], ["V", "vi"], ["ii", "V"],
        "I", "V", "I", ["V", "I"]])

FRERE = ([(1, 1), (2, 1), (3, 1), (1, 1)] * 2 + [(3, 1), (4, 1), (5, 2)] * 2
         + [(5, 0.5), (6, 0.5), (5, 0.5), (4, 0.5), (3, 1), (1, 1)] * 2 + [(1, 1), (-2, 1), (1, 2)] * 2,
         ["I"] * 8)

TWINKLE = ([(1, 1), (1, 1), (5, 1), (5, 1), (6, 1), (6, 1), (5, 2), (4, 1), (4, 1), (3, 1), (3, 1), (2, 1), (2, 1), (1, 2),
            (5, 1), (5, 1), (4, 1), (4, 1), (3, 1), (3, 1), (2, 2), (5, 1), (5, 1), (4, 1), (4, 1), (3, 1), (3, 1), (2, 2),
            (1, 1), (1, 1), (5, 1), (5, 1), (6, 1), (6, 1), (5, 2), (4, 1), (4, 1), (3, 1), (3, 1), (2, 1), (2, 1), (1, 2)],
           ["I", ["IV", "I"], ["IV", "I"], ["V", "I"], ["I", "V"], ["I", "V"], ["I", "V"], ["I", "V"],
            "I", ["IV", "I"], ["IV", "I"], ["V", "I"]])

SAINTS = ([(None, 1), (1, 1), (3, 1), (4, 1), (5, 4), (None, 1), (1, 1), (3, 1), (4, 1), (5, 4),
           (None, 1), (1, 1), (3, 1), (4, 1), (5, 2), (3, 2), (1, 2), (3, 2), (2, 4),
           (None, 1), (3, 1), (3, 1), (2, 1), (1, 3), (1, 1), (3, 2), (5, 2), (5, 1), (4, 3),
           (None, 1), (3, 1), (4, 1), (5, 1), (3, 2), (1, 2), (2, 4), (1, 4)],
          ["I", "I", "I", "I", "I", "I", "I", "V", "I", "I", "IV", "IV", "I", "V", "V", "I"])

LUNE = ([(1, 1), (1, 1), (1, 1), (2, 1), (3, 2), (2, 2), (1, 1), (3, 1), (2, 1), (2, 1), (1, 4)] * 2
        + [(2, 1), (2, 1), (2, 1), (2, 1), (-1, 2), (-1, 2), (2, 1), (1, 1), (0, 1), (-1, 1), (-2, 4)]
        + [(1, 1), (1, 1), (1, 1), (2, 1), (3, 2), (2, 2), (1, 1), (3, 1), (2, 1), (2, 1), (1, 4)],
        ["I", ["I", "V"], ["I", "V"], "I", "I", ["I", "V"], ["I", "V"], "I",
         "V", "ii", ["V", "ii"], "V", "I", ["I", "V"], ["I", "V"], "I"])

# Programs of the General MIDI set used below, by name, so the pieces read as an orchestra list.
GM = {
    "piano": 0, "epiano": 4, "harpsichord": 6, "celesta": 8, "glockenspiel": 9, "musicbox": 10,
    "vibraphone": 11, "marimba": 12, "xylophone": 13, "organ": 19, "accordion": 21, "harmonica": 22,
    "nylon": 24, "steel": 25, "acbass": 32, "fingerbass": 33, "fretless": 35, "violin": 40,
    "cello": 42, "pizzicato": 45, "harp": 46, "strings": 48, "slowstrings": 49, "choir": 52,
    "trumpet": 56, "trombone": 57, "tuba": 58, "horn": 60, "brass": 61, "sopsax": 64, "altosax": 65,
    "oboe": 68, "bassoon": 70, "clarinet": 71, "piccolo": 72, "flute": 73, "recorder": 74,
    "panflute": 75, "ocarina": 79, "warmpad": 89, "newage": 88, "banjo": 105, "kalimba": 108,
    "steeldrum": 114, "synthbass": 38, "squarelead": 80,
}

# name, seed, tonic, mode, tempo, beats per bar, tune (None: invented), style, instruments
# (melody, second melody, accompaniment, bass, optional pad), section plan.
PIECES = [
    ("intro", 1, 62, "major", 84, 4, None,
     dict(accomp="arp", bass="whole", drums=None, pad2=True),
     ("celesta", "flute", "harp", "acbass", "slowstrings"), "IABA"),
    ("level01", 11, 60, "major", 104, 4, TWINKLE,
     dict(accomp="alberti", bass="halves", drums=None),
     ("musicbox", "flute", "piano", "acbass", None), "GVG"),
    ("level02", 12, 67, "major", 112, 4, None,
     dict(accomp="offbeat", bass="halves", drums="soft"),
     ("marimba", "vibraphone", "epiano", "fingerbass", None), "IABAB"),
    ("level03", 13, 57, "minor", 92, 4, None,
     dict(accomp="arp", bass="whole", drums=None, pad2=True),
     ("oboe", "clarinet", "harp", "cello", "strings"), "IABA"),
    ("level04", 14, 65, "major", 100, 4, FRERE,
     dict(accomp="pad", bass="halves", drums="brush", round=True),
     ("recorder", "clarinet", "strings", "pizzicato", None), "RR"),
    ("level05", 15, 62, "dorian", 96, 4, None,
     dict(accomp="strum", bass="pulse", drums="shaker"),
     ("panflute", "ocarina", "nylon", "acbass", None), "IABAB"),
    ("level06", 16, 64, "major", 132, 3, None,
     dict(accomp="waltz", bass="downbeat", drums="waltz"),
     ("accordion", "violin", "piano", "acbass", None), "IABABA"),
    ("level07", 17, 62, "major", 108, 4, ODE,
     dict(accomp="alberti", bass="halves", drums=None, pad2=True),
     ("horn", "trumpet", "piano", "cello", "strings"), "GVG"),
    ("level08", 18, 55, "mixolydian", 116, 4, None,
     dict(accomp="strum", bass="halves", drums="soft"),
     ("banjo", "harmonica", "steel", "acbass", None), "IABAB"),
    ("level09", 19, 60, "minor", 88, 4, None,
     dict(accomp="pad", bass="whole", drums=None),
     ("vibraphone", "flute", "warmpad", "fretless", None), "IABA"),
    ("level10", 20, 65, "major", 120, 4, SAINTS,
     dict(accomp="offbeat", bass="walk", drums="brush"),
     ("clarinet", "trombone", "piano", "acbass", None), "GVG"),
    ("level11", 21, 59, "minor", 100, 4, None,
     dict(accomp="arp16", bass="octave", drums="soft"),
     ("squarelead", "glockenspiel", "epiano", "synthbass", "warmpad"), "IABAB"),
    ("level12", 22, 69, "major", 96, 3, None,
     dict(accomp="waltz", bass="downbeat", drums=None, pad2=True),
     ("flute", "oboe", "harp", "pizzicato", "strings"), "IABA"),
    ("level13", 23, 67, "major", 116, 4, LUNE,
     dict(accomp="arp", bass="halves", drums=None),
     ("kalimba", "celesta", "nylon", "acbass", None), "GVG"),
    ("level14", 24, 62, "minor", 126, 4, None,
     dict(accomp="offbeat", bass="octave", drums="march"),
     ("pizzicato", "xylophone", "strings", "tuba", None), "IABAB"),
    ("level15", 25, 63, "major", 92, 4, None,
     dict(accomp="pad", bass="walk", drums="brush"),
     ("altosax", "vibraphone", "epiano", "acbass", None), "IABA"),
    ("level16", 26, 64, "dorian", 110, 4, None,
     dict(accomp="arp", bass="halves", drums="shaker"),
     ("steeldrum", "marimba", "nylon", "fingerbass", None), "IABAB"),
    ("level17", 27, 58, "major", 96, 4, None,
     dict(accomp="alberti", bass="halves", drums=None, pad2=True),
     ("harpsichord", "recorder", "harpsichord", "bassoon", "strings"), "IABA"),
    ("level18", 28, 65, "minor", 104, 3, None,
     dict(accomp="waltz", bass="downbeat", drums=None),
     ("violin", "cello", "piano", "acbass", None), "IABAB"),
    ("level19", 29, 60, "mixolydian", 118, 4, None,
     dict(accomp="offbeat", bass="walk", drums="soft"),
     ("organ", "sopsax", "epiano", "fingerbass", None), "IABAB"),
    ("level20", 30, 56, "major", 90, 4, None,
     dict(accomp="arp16", bass="whole", drums=None, pad2=True),
     ("choir", "flute", "harp", "cello", "slowstrings"), "IABA"),
    ("level21", 31, 62, "major", 112, 4, None,
     dict(accomp="strum", bass="octave", drums="march"),
     ("brass", "trumpet", "strings", "tuba", "horn"), "IABAB"),
]

PROGRESSIONS = {
    "major": [["I", "V", "vi", "IV"], ["I", "vi", "IV", "V"], ["I", "IV", "V", "I"], ["vi", "IV", "I", "V"],
              ["I", "iii", "IV", "V"], ["ii", "V", "I", "vi"], ["IV", "V", "iii", "vi"], ["I", "IV", "ii", "V"]],
    "minor": [["i", "VI", "III", "VII"], ["i", "iv", "VII", "III"], ["i", "VII", "VI", "VII"], ["i", "iv", "v", "i"],
              ["VI", "VII", "i", "i"], ["i", "VI", "iv", "V"], ["iv", "VII", "III", "VI"]],
}
PROGRESSIONS["dorian"] = [["i", "IV", "i", "IV"], ["i", "VII", "IV", "i"], ["i", "ii", "IV", "i"], ["VII", "IV", "i", "i"]]
PROGRESSIONS["mixolydian"] = [["I", "VII", "IV", "I"], ["I", "IV", "VII", "I"], ["I", "v", "IV", "I"], ["IV", "VII", "I", "I"]]


# How far each piece's channel volumes are raised so that all pieces sound about equally loud
# (about -23 dB RMS in the game) and none peaks above -2.5 dB. Measured by rendering the pieces
# with render_music and reading `sox piece.wav -n stat`; adjust here after changing a piece.
LOUDNESS = {
    "intro": 1.49, "level01": 1.31, "level02": 1.43, "level03": 1.05, "level04": 0.87, "level05": 1.19,
    "level06": 1.26, "level07": 0.98, "level08": 1.5, "level09": 1.23, "level10": 1.26, "level11": 1.2,
    "level12": 1.1, "level13": 1.52, "level14": 1.25, "level15": 1.11, "level16": 1.47, "level17": 1.39,
    "level18": 1.15, "level19": 1.37, "level20": 1.13, "level21": 1.05,
}


def eight_bars(rng, mode, cadence_home):
    first = rng.choice(PROGRESSIONS[mode])
    second = list(rng.choice(PROGRESSIONS[mode]))
    if cadence_home:
        # The second phrase comes home: dominant (or its modal stand-in), then tonic.
        second[2] = {"major": "V", "minor": "V", "dorian": "VII", "mixolydian": "VII"}[mode]
        second[3] = "I"
    return list(first) + second


def compose(piece):
    name, seed, tonic, mode, tempo, bpb, tune, style, instruments, plan = piece
    rng = random.Random(seed * 7919)
    song = Song(name, tempo, bpb)
    key = Key(tonic, mode)
    melody, second, accomp, bass, pad = instruments
    loud = LOUDNESS[name]

    def volume(base):
        return min(127, round(base * loud))

    song.channel(0, "Melody", GM[melody], volume(80), 64 - 10, reverb=70, chorus=10)
    song.channel(1, "Second voice", GM[second], volume(67), 64 + 22, reverb=70, chorus=10)
    song.channel(2, "Accompaniment", GM[accomp], volume(62), 64 + 14, reverb=60)
    song.channel(3, "Bass", GM[bass], volume(77), 64 - 4, reverb=30)
    if pad:
        song.channel(4, "Pad", GM[pad], volume(50), 64 - 20, reverb=90, chorus=30)
        style["pad2"] = True
    else:
        style["pad2"] = None
    if style.get("drums"):
        song.channel(9, "Drums", 0, volume(67), 64, reverb=40)

    arr = Arranger(song, key, style, rng)
    low, high = tonic + 2, tonic + 24

    def section_a():
        return eight_bars(rng, mode, True)

    motifs_a = (make_motif(rng, bpb), make_motif(rng, bpb))
    motifs_b = (make_motif(rng, bpb), make_motif(rng, bpb))
    chords_a = section_a()
    chords_b = eight_bars(rng, mode, False)
    melody_a = arr.invent(chords_a, motifs_a)
    melody_a_end = arr.invent(chords_a, motifs_a, final=True)
    melody_b = arr.invent(chords_b, motifs_b)

    def play(chords, notes, lead_ch, lead_vel, harmony=False, dyn=1.0, final=False):
        arr.accompany(chords, dyn, final=final)
        arr.play_line(lead_ch, notes, chords, lead_vel, low, high)
        if harmony:
            arr.play_line(1, notes, chords, lead_vel * 0.7, low - 9, high - 7, transpose_steps=-2, counter=True)
        arr.bar += len(chords)

    if tune is not None:
        notes_tokens, tune_chords = tune
        tune_notes = given_melody(key, notes_tokens, bpb)
        if style.get("round"):
            # A round: the tune again and again, each new voice two bars behind the one before.
            voices = [(0, 0, 96), (1, 2, 80), (2, 4, 70)]
            passes = 3
            total = len(tune_chords) * passes + 6
            chords = (tune_chords * (passes + 2))[:total]
            arr.accompany(chords[:2], 0.8)
            arr.bar += 2
            start = arr.bar
            for ch, delay, vel in voices:
                arr.bar = start + delay
                for p in range(passes):
                    shift = 7 if ch == 1 and p == 1 else (-7 if ch == 2 else 0)
                    arr.play_line(ch, tune_notes, chords, vel, 0, 127, transpose_steps=shift)
                    arr.bar += len(tune_chords)
            arr.bar = start
            arr.accompany(chords[2: 2 + len(tune_chords) * passes + 4], 1.0, final=True)
            arr.bar += len(tune_chords) * passes + 4
        else:
            arr.accompany(tune_chords[:2], 0.8)
            arr.bar += 2
            for k, part in enumerate(plan):
                last = k == len(plan) - 1
                if part == "G":
                    play(tune_chords, tune_notes, 0, 100, harmony=k > 0, final=last)
                else:  # a variation: the tune's chords under an invented line on the second voice
                    var_notes = arr.invent(tune_chords, (make_motif(rng, bpb), make_motif(rng, bpb)))
                    play(tune_chords, var_notes, 1, 92, dyn=0.9)
    else:
        for k, part in enumerate(plan):
            last = k == len(plan) - 1
            if part == "I":
                arr.accompany(chords_a[:4], 0.8)
                arr.bar += 4
            elif part == "A":
                again = plan[:k].count("A") > 0
                play(chords_a, melody_a_end if last else melody_a, 0, 100, harmony=again, final=last)
            elif part == "B":
                play(chords_b, melody_b, 1, 96, dyn=1.05)

    # Closing chord on the tonic, held, with the melody on the tonic.
    at = arr.beat_of(arr.bar)
    final_len = bpb * 2
    for p in arr.voicing("I"):
        song.note(2, at, final_len, p, 60)
    if pad:
        for p in arr.voicing("I", 55, 76):
            song.note(4, at, final_len, p, 45)
    song.note(3, at, final_len, fit_octave(key.pitch(0), 40, 36, 47), 80)
    song.note(0, at, final_len, fit_octave(key.pitch(0), arr.last_melody, low, high), 90)
    if style.get("drums"):
        song.note(9, at, 1, 49, 60)
        song.note(9, at, 1, 36, 70)
    return song


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "data"))
    args = parser.parse_args()
    sound_dir = os.path.join(args.out, "sound")
    music_dir = os.path.join(args.out, "music")
    os.makedirs(sound_dir, exist_ok=True)
    os.makedirs(music_dir, exist_ok=True)

    for name, make in (("steps", make_step), ("large-box", make_crate),
                       ("finish-level", make_finish_level), ("finish-game", make_finish_game)):
        write_wav(os.path.join(sound_dir, name + ".wav"), make())
        print(f"sound/{name}.wav")

    for piece in PIECES:
        song = compose(piece)
        seconds = song.seconds()
        if not 40 <= seconds <= 120:
            raise SystemExit(f"{piece[0]}: {seconds:.1f} s is outside 40 to 120 seconds")
        with open(os.path.join(music_dir, piece[0] + ".mid"), "wb") as f:
            f.write(song.encode())
        print(f"music/{piece[0]}.mid  {seconds:5.1f} s")


if __name__ == "__main__":
    main()
