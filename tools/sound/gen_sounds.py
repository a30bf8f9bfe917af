#!/usr/bin/env python3
"""Makes every sound effect and both music tracks of Mirage Run.

    python3 tools/sound/gen_sounds.py                 # writes content/sounds and content/music
    python3 tools/sound/gen_sounds.py --out DIR       # writes DIR/sounds and DIR/music
    python3 tools/sound/gen_sounds.py --only sfx      # only the clips (no oggenc needed)

Everything is synthesised from the small building blocks below, with fixed random seeds,
so a run gives the same bytes every time. Music is rendered to WAV and encoded with
oggenc (Debian package vorbis-tools).
"""

import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

SR = 44100
TAU = 2.0 * math.pi

SFX_PEAK_DB = -3.0
MUSIC_PEAK_DB = -2.0


# --------------------------------------------------------------------------------------
# Building blocks. A signal is a plain list of floats at SR samples per second.
# --------------------------------------------------------------------------------------

def samples(seconds):
    return max(1, int(round(seconds * SR)))


def silence(seconds):
    return [0.0] * samples(seconds)


def per_sample(value, n):
    """A constant or a list (a sweep, an envelope) as exactly n values."""
    if isinstance(value, (int, float)):
        return [float(value)] * n
    if len(value) >= n:
        return value[:n]
    return list(value) + [value[-1]] * (n - len(value))


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


_NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'F#5', 'Eb4', 'D3' -> MIDI number."""
    step = _NOTE_STEPS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


# Oscillators. `freq` is a number or a per-sample list (see sweep, vibrato).

def _poly_blep(t, dt):
    # Smooths the jump of a saw or square so the bright waves do not alias into hiss.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def sine(freq, seconds, phase=0.0):
    n = samples(seconds)
    f = per_sample(freq, n)
    out = [0.0] * n
    p, sin, inv = phase, math.sin, 1.0 / SR
    for i in range(n):
        out[i] = sin(TAU * p)
        p += f[i] * inv
        p -= int(p)
    return out


def triangle(freq, seconds, phase=0.0):
    n = samples(seconds)
    f = per_sample(freq, n)
    out = [0.0] * n
    p, inv = phase, 1.0 / SR
    for i in range(n):
        out[i] = 4.0 * abs(p - 0.5) - 1.0
        p += f[i] * inv
        p -= int(p)
    return out


def saw(freq, seconds, phase=0.0):
    n = samples(seconds)
    f = per_sample(freq, n)
    out = [0.0] * n
    p, inv, blep = phase, 1.0 / SR, _poly_blep
    for i in range(n):
        dt = f[i] * inv
        out[i] = 2.0 * p - 1.0 - blep(p, dt)
        p += dt
        p -= int(p)
    return out


def square(freq, seconds, duty=0.5, phase=0.0):
    n = samples(seconds)
    f = per_sample(freq, n)
    out = [0.0] * n
    p, inv, blep = phase, 1.0 / SR, _poly_blep
    dc = 2.0 * duty - 1.0               # a narrow pulse is lopsided; centre it on zero
    for i in range(n):
        dt = f[i] * inv
        v = (1.0 if p < duty else -1.0) - dc
        q = p - duty
        if q < 0.0:
            q += 1.0
        out[i] = v + blep(p, dt) - blep(q, dt)
        p += dt
        p -= int(p)
    return out


def noise(seconds, rng):
    u = rng.uniform
    return [u(-1.0, 1.0) for _ in range(samples(seconds))]


def partials(freqs_and_levels, seconds, decay_scale=1.0):
    """Inharmonic ring of a struck metal or glass object: (Hz, level, decay s) triples."""
    out = silence(seconds)
    for f, level, tau in freqs_and_levels:
        tone = mul(sine(f, seconds), decay(seconds, tau * decay_scale, attack=0.0005))
        out = add(out, tone, gain=level)
    return out


# Pitch curves.

def sweep(f0, f1, seconds, curve="exp"):
    """Frequency moving from f0 to f1; 'exp' sounds even to the ear, 'lin' speeds up."""
    n = samples(seconds)
    if n == 1:
        return [f0]
    if curve == "exp":
        r = math.log(f1 / f0)
        return [f0 * math.exp(r * i / (n - 1)) for i in range(n)]
    return [f0 + (f1 - f0) * i / (n - 1) for i in range(n)]


def vibrato(freq, seconds, rate, cents, delay=0.0):
    """Frequency list with a sine wobble that fades in after `delay` seconds."""
    n = samples(seconds)
    base = per_sample(freq, n)
    out = [0.0] * n
    ramp = max(1, samples(0.15))
    start = int(delay * SR)
    for i in range(n):
        depth = 0.0 if i < start else min(1.0, (i - start) / ramp)
        out[i] = base[i] * 2.0 ** (depth * cents / 1200.0 * math.sin(TAU * rate * i / SR))
    return out


# Envelopes.

def adsr(seconds, attack, decay_s, sustain, release):
    n = samples(seconds)
    out = [0.0] * n
    rel_start = seconds - release
    for i in range(n):
        t = i / SR
        if t < attack:
            v = t / attack
        elif t < attack + decay_s:
            v = 1.0 - (1.0 - sustain) * (t - attack) / decay_s
        else:
            v = sustain
        if release > 0.0 and t > rel_start:
            v *= max(0.0, (seconds - t) / release)
        out[i] = v
    return out


def decay(seconds, tau, attack=0.002):
    """Exponential fall with a short linear rise: the shape of anything struck."""
    n = samples(seconds)
    a = max(1, int(attack * SR))
    e = math.exp
    return [min(1.0, i / a) * e(-i / (tau * SR)) for i in range(n)]


def shape(seconds, points):
    """Piecewise-linear curve through (time, value) points; holds the last value."""
    n = samples(seconds)
    out = [0.0] * n
    k = 0
    for i in range(n):
        t = i / SR
        while k + 1 < len(points) and t >= points[k + 1][0]:
            k += 1
        if k + 1 < len(points):
            (t0, v0), (t1, v1) = points[k], points[k + 1]
            out[i] = v0 + (v1 - v0) * (t - t0) / (t1 - t0) if t1 > t0 else v1
        else:
            out[i] = points[-1][1]
    return out


# One-pole filters. The cutoff may be a per-sample list for sweeping filters.

def lowpass(sig, cutoff):
    n = len(sig)
    out = [0.0] * n
    y = 0.0
    if isinstance(cutoff, (int, float)):
        a = 1.0 - math.exp(-TAU * cutoff / SR)
        for i in range(n):
            y += a * (sig[i] - y)
            out[i] = y
    else:
        c = per_sample(cutoff, n)
        e = math.exp
        k = -TAU / SR
        for i in range(n):
            y += (1.0 - e(k * c[i])) * (sig[i] - y)
            out[i] = y
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [x - l for x, l in zip(sig, low)]


def bandpass(sig, low_hz, high_hz):
    return highpass(lowpass(lowpass(sig, high_hz), high_hz), low_hz)


# Arithmetic on signals.

def mul(a, b):
    if isinstance(b, (int, float)):
        return [x * b for x in a]
    return [x * y for x, y in zip(a, b)]


def add(a, b, gain=1.0):
    """Sum of two signals of any lengths."""
    if len(b) > len(a):
        a = a + [0.0] * (len(b) - len(a))
    else:
        a = list(a)
    a[:len(b)] = [x + gain * y for x, y in zip(a, b)]
    return a


def place(buf, sig, at, gain=1.0):
    """Adds sig into buf starting at `at` seconds, growing nothing: the tail is cut."""
    s = int(round(at * SR))
    e = min(len(buf), s + len(sig))
    if e > s:
        buf[s:e] = [x + gain * y for x, y in zip(buf[s:e], sig)]


def layer(seconds, *parts):
    """Mix of (start seconds, signal, gain) parts into a clip `seconds` long."""
    out = silence(seconds)
    for at, sig, gain in parts:
        place(out, sig, at, gain)
    return out


def soft_clip(sig, drive=1.0):
    t = math.tanh
    return [t(drive * x) / drive for x in sig]


def fade(sig, fade_in, fade_out):
    """Raised-cosine ends so a clip never starts or stops on a click."""
    n = len(sig)
    out = list(sig)
    a, b = min(n, samples(fade_in)), min(n, samples(fade_out))
    for i in range(a):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


def normalise(sig, peak_db):
    peak = max(abs(x) for x in sig) or 1.0
    return mul(sig, 10.0 ** (peak_db / 20.0) / peak)


def finish(sig, fade_in=0.003, fade_out=0.008, peak_db=SFX_PEAK_DB):
    """Last step of every clip: no DC, soft ends, peak at about -3 dBFS."""
    sig = highpass(sig, 15.0)
    mean = sum(sig) / len(sig)
    sig = [x - mean for x in sig]
    return normalise(fade(sig, fade_in, fade_out), peak_db)


# --------------------------------------------------------------------------------------
# Instruments: voice(midi, seconds) -> signal. Shared by the music and the jingles.
# --------------------------------------------------------------------------------------

def brass(midi, seconds):
    """Bright fanfare horn: saw and square with a filter that opens on the attack."""
    f = vibrato(hz(midi), seconds, 5.5, 10, delay=0.18)
    tone = add(saw(f, seconds), square(f, seconds, 0.5), gain=0.4)
    cutoff = shape(seconds, [(0, 600), (0.04, 4200), (0.2, 2200), (seconds, 1800)])
    tone = lowpass(lowpass(tone, cutoff), 6000)
    return mul(tone, adsr(seconds, 0.012, 0.12, 0.75, min(0.08, seconds * 0.4)))


def pulse_lead(midi, seconds):
    """Level lead: a narrow pulse, soft-edged, with a late vibrato."""
    f = vibrato(hz(midi), seconds, 6.0, 14, delay=0.14)
    tone = add(square(f, seconds, 0.25), triangle(f, seconds), gain=0.6)
    tone = lowpass(lowpass(tone, 3800), 7000)
    return mul(tone, adsr(seconds, 0.006, 0.09, 0.7, min(0.05, seconds * 0.3)))


def ney(midi, seconds):
    """Breathy reed flute for the menu: a few sine harmonics plus filtered breath."""
    f0 = hz(midi)
    f = vibrato(f0, seconds, 5.0, 16, delay=0.2)
    tone = sine(f, seconds)
    tone = add(tone, sine([x * 2 for x in f], seconds), gain=0.28)
    tone = add(tone, sine([x * 3 for x in f], seconds), gain=0.1)
    breath = bandpass(noise(seconds, random.Random(midi)), f0 * 0.8, f0 * 3.0)
    tone = add(tone, breath, gain=0.35)
    return mul(tone, adsr(seconds, 0.07, 0.12, 0.82, min(0.15, seconds * 0.4)))


def pluck(midi, seconds, brightness=2600.0, sustain=0.996):
    """Plucked string (oud-like): a noise burst circulating in a tuned delay line."""
    freq = hz(midi)
    n = samples(seconds)
    period = SR / freq
    size = int(period - 0.5)
    frac = period - size - 0.5          # the averaging filter delays half a sample
    c = (1.0 - frac) / (1.0 + frac)     # all-pass for the remaining fraction keeps it in tune
    line = lowpass(noise(size / SR, random.Random(1000 + midi)), brightness)
    line = (line + [0.0] * size)[:size]
    mean = sum(line) / size
    line = [x - mean for x in line]
    out = [0.0] * n
    ptr, prev, ax, ay = 0, 0.0, 0.0, 0.0
    for i in range(n):
        y = line[ptr]
        avg = 0.5 * (y + prev)
        prev = y
        ap = c * avg + ax - c * ay
        ax, ay = avg, ap
        line[ptr] = ap * sustain
        ptr += 1
        if ptr == size:
            ptr = 0
        out[i] = y
    return fade(out, 0.0005, min(0.05, seconds * 0.5))


def pad(midi, seconds):
    """Warm string pad: two detuned saws, darkened, slow to swell."""
    f = hz(midi)
    tone = add(saw(f * 1.004, seconds), saw(f * 0.996, seconds, phase=0.37))
    tone = lowpass(lowpass(tone, 1100), 1800)
    return mul(tone, adsr(seconds, 0.35, 0.4, 0.8, min(0.6, seconds * 0.4)))


def bass(midi, seconds):
    """Round plucked bass: triangle with a little square, filter closing after the pick."""
    f = hz(midi)
    tone = add(triangle(f, seconds), square(f, seconds, 0.5), gain=0.35)
    cutoff = [400.0 + 1800.0 * e for e in decay(seconds, 0.06, attack=0.0005)]
    tone = lowpass(tone, cutoff)
    return mul(tone, adsr(seconds, 0.004, 0.15, 0.6, min(0.05, seconds * 0.4)))


# Percussion: drum(seed) -> signal. The seed varies hits so repeats are not identical.

def kick(seed=0):
    body = mul(sine(sweep(150, 48, 0.3), 0.3), decay(0.3, 0.11, attack=0.001))
    click = mul(lowpass(noise(0.01, random.Random(200 + seed)), 3000), decay(0.01, 0.002))
    return add(body, click, gain=0.4)


def snare(seed=0):
    rng = random.Random(300 + seed)
    tone = mul(sine(sweep(230, 180, 0.08), 0.08), decay(0.08, 0.03))
    rattle = mul(bandpass(noise(0.2, rng), 1200, 7000), decay(0.2, 0.05))
    return add(rattle, tone, gain=0.6)


def hat(seed=0):
    sig = highpass(highpass(noise(0.05, random.Random(400 + seed)), 6500), 6500)
    return mul(sig, decay(0.05, 0.012, attack=0.0005))


def doum(seed=0):
    """Low open stroke of a goblet drum."""
    body = mul(sine(sweep(120, 82, 0.35), 0.35), decay(0.35, 0.12, attack=0.001))
    skin = mul(lowpass(noise(0.04, random.Random(500 + seed)), 900), decay(0.04, 0.01))
    return add(body, skin, gain=0.3)


def tek(seed=0):
    """Sharp rim stroke of a goblet drum."""
    rng = random.Random(600 + seed)
    crack = mul(bandpass(noise(0.05, rng), 1800, 6000), decay(0.05, 0.012, attack=0.0005))
    ring = mul(sine(1250 + 40 * (seed % 3), 0.05), decay(0.05, 0.015))
    return add(crack, ring, gain=0.5)


def shaker(seed=0):
    sig = bandpass(noise(0.06, random.Random(700 + seed)), 4000, 9000)
    return mul(sig, shape(0.06, [(0, 0), (0.012, 1), (0.06, 0)]))


def crash(seed=0, seconds=1.6):
    sig = highpass(noise(seconds, random.Random(800 + seed)), 3500)
    return mul(lowpass(sig, 9000), decay(seconds, 0.45, attack=0.001))


# --------------------------------------------------------------------------------------
# A tiny sequencer: notes written as text, played by a voice at a tempo.
# --------------------------------------------------------------------------------------

def phrase(text):
    """'D5:1 Eb5:.5 r:.5 D5+A5:2' -> [(list of MIDI numbers, beats)]; 'r' is a rest."""
    out = []
    for token in text.split():
        name, beats = token.split(":")
        if "/" in beats:
            num, den = beats.split("/")
            length = float(num) / float(den)
        else:
            length = float(beats)
        pitches = [] if name == "r" else [note(p) for p in name.split("+")]
        out.append((pitches, length))
    return out


def sequence(voice, text, bpm, seconds, legato=0.95, gain=1.0, start=0.0):
    """Renders a phrase into a mono clip `seconds` long (for jingles)."""
    beat = 60.0 / bpm
    out = silence(seconds)
    t = start
    for pitches, beats in phrase(text):
        for m in pitches:
            place(out, voice(m, beats * beat * legato), t, gain)
        t += beats * beat
    return out


class Song:
    """A mono mix laid out in bars of 4 beats, with a reverb send and a note cache.

    Mono, because a 77 s track in stereo does not fit the download budget at quality 3,
    and phone speakers would fold it down anyway.
    """

    def __init__(self, bars, seconds):
        self.seconds = seconds
        self.beat = seconds / (bars * 4)
        n = samples(seconds)
        self.dry, self.send = [0.0] * n, [0.0] * n
        self._cache = {}

    def time(self, bar, beat=0.0):
        return ((bar - 1) * 4 + beat) * self.beat

    def render(self, voice, midi, seconds):
        key = (voice.__name__, midi, samples(seconds))
        if key not in self._cache:
            self._cache[key] = voice(midi, seconds)
        return self._cache[key]

    def add(self, sig, at, gain=1.0, send=0.0):
        place(self.dry, sig, at, gain)
        if send:
            place(self.send, sig, at, gain * send)

    def notes(self, voice, text, bar, beat=0.0, gain=1.0, send=0.0, legato=0.95):
        t = self.time(bar, beat)
        for pitches, beats in phrase(text):
            for m in pitches:
                self.add(self.render(voice, m, beats * self.beat * legato), t, gain, send)
            t += beats * self.beat

    def drums(self, drum, pattern, bar, step=0.5, gain=1.0, send=0.0):
        """Pattern text: one character per step; 'x' a hit, 'o' a soft hit, else rest."""
        key = ("drum", drum.__name__)
        if key not in self._cache:
            self._cache[key] = [drum(s) for s in range(4)]
        hits = self._cache[key]
        for k, ch in enumerate(pattern):
            if ch in "xo":
                g = gain * (1.0 if ch == "x" else 0.45)
                self.add(hits[(bar * 7 + k) % 4], self.time(bar, k * step), g, send)

    def mixdown(self, wet, fade_out):
        mix = highpass(add(self.dry, reverb(self.send), gain=wet), 20.0)
        return fade(normalise(mix, MUSIC_PEAK_DB), 0.004, fade_out)


def _comb(x, delay, feedback):
    # y[n] = x[n-D] + g*y[n-D], worked a block of D samples at a time.
    n = len(x)
    y = [0.0] * n
    for s in range(delay, n, delay):
        e = min(n, s + delay)
        y[s:e] = [a + feedback * b for a, b in zip(x[s - delay:e - delay], y[s - delay:e - delay])]
    return y


def _allpass(x, delay, g):
    # y[n] = -g*x[n] + x[n-D] + g*y[n-D]: spreads echoes without colouring them.
    n = len(x)
    y = [-g * a for a in x[:delay]] + [0.0] * max(0, n - delay)
    for s in range(delay, n, delay):
        e = min(n, s + delay)
        y[s:e] = [-g * a + b + g * c for a, b, c in
                  zip(x[s:e], x[s - delay:e - delay], y[s - delay:e - delay])]
    return y


def reverb(send):
    """Small hall: parallel combs, then all-passes to thicken the echoes."""
    dark = lowpass(lowpass(highpass(send, 180), 3500), 5000)
    n = len(send)
    wet = [0.0] * n
    for d in (1116, 1188, 1277, 1356, 1422, 1557):
        c = _comb(dark, d, 0.8)
        wet = [w + x for w, x in zip(wet, c)]
    for d in (556, 441, 341):
        wet = _allpass(wet, d, 0.5)
    return lowpass(mul(wet, 1.0 / 6.0), 4500)


# --------------------------------------------------------------------------------------
# Sound effects, one function per clip.
# --------------------------------------------------------------------------------------

def _clack(seconds, seed, low=1500, high=7000, tau=0.006):
    """Short mechanical click: a filtered noise tick."""
    return mul(bandpass(noise(seconds, random.Random(seed)), low, high),
               decay(seconds, tau, attack=0.0003))


def _thump(f0, f1, seconds, tau, seed):
    """Low body hit: a falling sine with a little dull noise on the front."""
    body = mul(sine(sweep(f0, f1, seconds), seconds), decay(seconds, tau, attack=0.001))
    dust = mul(lowpass(noise(seconds, random.Random(seed)), 700), decay(seconds, tau * 0.4))
    return add(body, dust, gain=0.5)


def pistol_pickup():
    """Slide racked, then the metal rings: 'clack-ching'."""
    ching = partials([(2350, 1.0, 0.12), (3460, 0.6, 0.09), (5130, 0.35, 0.06),
                      (1580, 0.4, 0.15)], 0.4)
    return finish(layer(0.48,
                        (0.0, _clack(0.03, 11), 0.9),
                        (0.0, partials([(980, 1.0, 0.015)], 0.03), 0.3),
                        (0.07, _clack(0.02, 12, 2500, 9000, 0.004), 0.6),
                        (0.07, ching, 0.55)))


def rifle_pickup():
    """Heavier bolt: 'clack' then a low 'chunk' with a darker ring."""
    chunk = add(_thump(170, 80, 0.18, 0.05, 21),
                partials([(720, 0.6, 0.05), (1130, 0.4, 0.04), (1690, 0.25, 0.03)], 0.18))
    return finish(layer(0.42,
                        (0.0, _clack(0.03, 22, 1200, 6000, 0.008), 1.0),
                        (0.1, _clack(0.02, 23, 800, 4000, 0.006), 0.8),
                        (0.1, chunk, 0.9)))


def heart_pickup():
    """Warm rising chime, two notes a fourth apart."""
    def chime(midi, seconds):
        f = hz(midi)
        tone = add(sine(f, seconds), sine(2 * f, seconds), gain=0.3)
        tone = add(tone, triangle(f * 0.5, seconds), gain=0.15)
        return mul(tone, decay(seconds, 0.22, attack=0.004))
    return finish(layer(0.62,
                        (0.0, chime(note("A5"), 0.5), 0.8),
                        (0.11, chime(note("D6"), 0.5), 1.0)), fade_out=0.05)


def coin_pickup():
    """Tiny bright blip; it repeats every frame in the score count-up, so it stays short."""
    f = [hz(note("B5"))] * samples(0.018) + [hz(note("E6"))] * samples(0.042)
    tone = lowpass(add(sine(f, 0.06), square(f, 0.06, 0.5), gain=0.35), 4500)
    # Most of the energy sits in the first 30 ms, so copies a frame apart do not pile up.
    return finish(mul(tone, shape(0.06, [(0, 1), (0.018, 0.75), (0.035, 0.3), (0.06, 0.0)])),
                  fade_in=0.002, fade_out=0.006)


def diamond_pickup():
    """Sparkling high arpeggio up the tonic chord, with a glint of noise."""
    def bell(midi, seconds):
        f = hz(midi)
        tone = add(sine(f, seconds), sine(f * 2.76, seconds), gain=0.2)
        tone = add(tone, triangle(f, seconds), gain=0.25)
        return mul(tone, decay(seconds, 0.16, attack=0.002))
    parts = [(i * 0.055, bell(note(n), 0.4), 0.7 + 0.08 * i)
             for i, n in enumerate(["D6", "F#6", "A6", "D7", "F#7"])]
    glint = mul(highpass(noise(0.3, random.Random(51)), 7000), decay(0.3, 0.07))
    return finish(layer(0.68, *parts, (0.22, glint, 0.12)), fade_out=0.06)


def rocket_pickup():
    """Deep load: a light latch 'ka', then a heavy 'chunk' and a rattle."""
    chunk = add(_thump(110, 45, 0.3, 0.09, 61),
                partials([(310, 0.5, 0.07), (470, 0.35, 0.05), (820, 0.2, 0.03)], 0.3))
    rattle = mul(bandpass(noise(0.1, random.Random(62)), 900, 3500),
                 [0.5 + 0.5 * math.sin(TAU * 60 * i / SR) for i in range(samples(0.1))])
    rattle = mul(rattle, decay(0.1, 0.03))
    return finish(layer(0.58,
                        (0.0, _clack(0.03, 63, 1500, 6000, 0.005), 0.8),
                        (0.0, partials([(1450, 1.0, 0.02)], 0.04), 0.25),
                        (0.13, _clack(0.03, 64, 600, 3000, 0.01), 0.9),
                        (0.13, chunk, 1.0),
                        (0.2, rattle, 0.25)), fade_out=0.04)


def rocket_launch():
    """Ignition thump, then a whoosh: noise whose filter rises and falls away."""
    dur = 0.9
    air = noise(dur, random.Random(71))
    cutoff = shape(dur, [(0, 400), (0.12, 3800), (0.45, 2200), (dur, 600)])
    whoosh = mul(lowpass(lowpass(air, cutoff), 6000),
                 shape(dur, [(0, 0), (0.06, 1.0), (0.3, 0.7), (dur, 0.0)]))
    hiss = mul(highpass(noise(dur, random.Random(72)), 5000),
               shape(dur, [(0, 0), (0.03, 0.4), (0.25, 0.0), (dur, 0)]))
    return finish(layer(dur,
                        (0.0, _thump(90, 38, 0.35, 0.1, 73), 1.0),
                        (0.0, whoosh, 0.9),
                        (0.0, hiss, 0.2)), fade_out=0.08)


def level_won():
    """Fanfare: a rising pickup to a held high tonic over a chord, a drum and a cymbal."""
    bpm = 160.0
    beat = 60.0 / bpm
    dur = 2.3
    melody = sequence(brass, "A4:1/3 D5:1/3 F#5:1/3 A5:1 F#5:.5 A5:.5 D6:2.3", bpm, dur)
    chord = sequence(brass, "r:2 A4+C#5:1 D5+F#5+A4:2.3", bpm, dur, gain=0.35)
    low = sequence(bass, "D3:2 A2:1 D3:2.3", bpm, dur, legato=0.9)
    mix = layer(dur,
                (0.0, melody, 0.8),
                (0.0, chord, 1.0),
                (0.0, low, 0.6),
                (0.0, kick(1), 0.5),
                (3 * beat, kick(2), 0.8),
                (3 * beat, crash(1, 1.5), 0.18))
    return finish(soft_clip(normalise(mix, 0.0), 1.2), fade_out=0.35)


def spring():
    """'Boing': rising pitch with a fast wobble that settles."""
    dur = 0.5
    base = sweep(170, 520, dur)
    wob = [b * (1.0 + 0.09 * math.exp(-i / (0.18 * SR)) * math.sin(TAU * 17 * i / SR))
           for i, b in enumerate(base)]
    tone = add(triangle(wob, dur), sine(wob, dur), gain=0.7)
    tone = add(tone, square(wob, dur, 0.5), gain=0.12)
    return finish(mul(lowpass(tone, 3000), decay(dur, 0.2, attack=0.003)),
                  fade_out=0.05)


def pistol_shot():
    """Snappy 'pew': a falling pulse over a short noise pop and a low punch."""
    dur = 0.15
    pew = mul(lowpass(square(sweep(1500, 260, dur), dur, 0.3), 4500), decay(dur, 0.045))
    pop = mul(bandpass(noise(0.04, random.Random(101)), 600, 5000), decay(0.04, 0.008))
    punch = mul(sine(sweep(180, 70, 0.08), 0.08), decay(0.08, 0.025))
    return finish(layer(dur, (0.0, pew, 0.55), (0.0, pop, 0.8), (0.0, punch, 0.7)),
                  fade_in=0.001, fade_out=0.02)


def rifle_shot():
    """Heavier crack: a sharp noise front, a deep body and a rolling tail."""
    dur = 0.32
    crack = mul(bandpass(noise(0.03, random.Random(111)), 1500, 7000), decay(0.03, 0.006))
    body = mul(lowpass(square(sweep(700, 110, 0.16), 0.16, 0.4), 2500), decay(0.16, 0.05))
    tail = mul(lowpass(noise(dur, random.Random(112)), 1500), decay(dur, 0.08))
    return finish(layer(dur,
                        (0.0, crack, 0.9),
                        (0.0, body, 0.45),
                        (0.0, _thump(130, 45, 0.2, 0.06, 113), 0.9),
                        (0.005, tail, 0.6)), fade_in=0.001, fade_out=0.04)


def jump():
    """Quick rising sweep, round and bright."""
    dur = 0.2
    f = sweep(260, 780, dur)
    tone = add(square(f, dur, 0.5), triangle(f, dur), gain=1.2)
    return finish(mul(lowpass(tone, 3500), shape(dur, [(0, 0), (0.008, 1), (0.12, 0.6),
                                                      (dur, 0)])), fade_out=0.02)


def player_hurt():
    """Dull thud with a short downward blip on top."""
    blip = mul(lowpass(square(sweep(620, 230, 0.12), 0.12, 0.5), 3000), decay(0.12, 0.05))
    return finish(layer(0.32,
                        (0.0, _thump(150, 55, 0.3, 0.07, 131), 1.0),
                        (0.02, blip, 0.45)), fade_out=0.04)


def player_death():
    """Sad descent down the hijaz tetrachord to a drooping low tonic."""
    dur = 1.5
    step = 0.17
    names = ["A4", "G4", "F#4", "Eb4"]
    parts = []
    for i, n in enumerate(names):
        parts.append((i * step, pulse_lead(note(n), step * 0.95), 0.7))
    last = 1.5 - 4 * step
    droop = [hz(note("D4")) * 2.0 ** (-1.5 * max(0.0, i / SR - 0.25) / 12.0 / (last - 0.25))
             for i in range(samples(last))]
    fall = vibrato(droop, last, 5.0, 25, delay=0.05)
    tail = add(square(fall, last, 0.25), triangle(fall, last), gain=0.6)
    tail = mul(lowpass(lowpass(tail, 3000), 6000), adsr(last, 0.006, 0.2, 0.7, 0.5))
    parts.append((4 * step, tail, 0.7))
    parts.append((4 * step, bass(note("D2"), last * 0.9), 0.5))
    return finish(layer(dur, *parts), fade_out=0.1)


def button_click():
    """Soft interface tick."""
    dur = 0.05
    tick = mul(lowpass(noise(dur, random.Random(151)), 4000), decay(dur, 0.003, attack=0.0002))
    tone = mul(sine(1900, dur), decay(dur, 0.008, attack=0.0003))
    return finish(add(tick, tone, gain=0.6), fade_in=0.001, fade_out=0.01)


def stone_slide():
    """Stone grinding on stone: rough low noise with an uneven scrape, then it settles."""
    dur = 0.52
    rng = random.Random(161)
    grind = lowpass(lowpass(noise(dur, rng), 700), 1200)
    # A slow random wobble makes the scrape catch and release like real stone.
    wobble = lowpass([rng.uniform(0.2, 1.0) for _ in range(samples(dur))], 25)
    wobble = normalise(wobble, 0.0)
    grit = mul(bandpass(noise(dur, random.Random(162)), 1500, 4000), wobble)
    rumble = mul(sine(sweep(62, 50, dur), dur), 0.5)
    body = add(add(mul(grind, wobble), grit, gain=0.12), rumble, gain=0.4)
    body = mul(body, shape(dur, [(0, 0), (0.06, 1.0), (0.4, 0.85), (dur, 0.0)]))
    return finish(layer(dur, (0.0, body, 1.0), (0.4, _thump(90, 50, 0.12, 0.03, 163), 0.5)),
                  fade_in=0.02, fade_out=0.03)


def mummy_dies():
    """Low hollow groan through an 'oo' mouth, crumbling into dust."""
    dur = 1.1
    f = vibrato(sweep(118, 68, dur), dur, 4.5, 40, delay=0.1)
    voice = add(square(f, dur, 0.5), saw(f, dur), gain=0.3)
    voice = lowpass(lowpass(voice, 420), 900)              # closed, hollow vowel
    voice = add(voice, bandpass(voice, 250, 600), gain=1.2)
    voice = mul(voice, shape(dur, [(0, 0), (0.08, 1.0), (0.6, 0.8), (0.95, 0.0), (dur, 0)]))
    dust = mul(bandpass(noise(dur, random.Random(171)), 500, 3500),
               shape(dur, [(0, 0), (0.35, 0.0), (0.6, 0.6), (dur, 0.0)]))
    return finish(layer(dur, (0.0, voice, 1.0), (0.0, dust, 0.35)), fade_out=0.06)


def soldier_dies():
    """Short cry falling away, then the body hitting the ground."""
    dur = 0.72
    cry_len = 0.38
    f = vibrato(sweep(560, 250, cry_len), cry_len, 9.0, 30)
    cry = add(saw(f, cry_len), square(f, cry_len, 0.3), gain=0.3)
    cry = lowpass(add(bandpass(cry, 600, 1400), lowpass(cry, 700), gain=0.8), 3000)
    cry = mul(cry, shape(cry_len, [(0, 0), (0.02, 1.0), (0.25, 0.7), (cry_len, 0.0)]))
    return finish(layer(dur,
                        (0.0, cry, 1.0),
                        (0.36, _thump(120, 45, 0.3, 0.08, 181), 0.9),
                        (0.36, _clack(0.04, 182, 300, 2000, 0.012), 0.3)), fade_out=0.05)


def enemy_stomped():
    """Squishy squash: a wet filter snap and a falling rubbery body."""
    dur = 0.24
    squish = mul(lowpass(noise(dur, random.Random(191)), sweep(3200, 250, dur)),
                 decay(dur, 0.05, attack=0.002))
    body = mul(lowpass(triangle(sweep(340, 85, 0.16), 0.16), 1500), decay(0.16, 0.05))
    return finish(layer(dur, (0.0, squish, 0.9), (0.0, body, 0.8),
                        (0.0, _thump(140, 60, 0.12, 0.03, 192), 0.5)), fade_out=0.03)


def enemy_shot_dead():
    """Small pop and burst with a few bright fragments."""
    dur = 0.3
    burst = mul(bandpass(noise(0.14, random.Random(201)), 500, 5000), decay(0.14, 0.03))
    pop = mul(sine(sweep(520, 130, 0.1), 0.1), decay(0.1, 0.03))
    bits = partials([(2100, 0.4, 0.04), (2900, 0.3, 0.03)], 0.12)
    return finish(layer(dur, (0.0, burst, 0.8), (0.0, pop, 0.9), (0.03, bits, 0.3)),
                  fade_in=0.001, fade_out=0.04)


def missile_knocked_down():
    """Metal clunk, then a fizzling, crackling tail dying out."""
    dur = 1.15
    clunk = partials([(320, 1.0, 0.09), (517, 0.7, 0.07), (851, 0.5, 0.05), (1263, 0.3, 0.04)],
                     0.4)
    rng = random.Random(211)
    n = samples(dur)
    crackle = [0.0] * n
    for i in range(n):
        if rng.random() < 0.004:
            crackle[i] = rng.uniform(-1.0, 1.0)
    crackle = bandpass(crackle, 2000, 8000)
    fizz = add(highpass(noise(dur, random.Random(212)), 3000), crackle, gain=6.0)
    fizz = mul(lowpass(fizz, 8000), shape(dur, [(0, 0), (0.08, 0.5), (0.3, 0.35), (dur, 0)]))
    return finish(layer(dur,
                        (0.0, _thump(110, 50, 0.2, 0.05, 213), 0.8),
                        (0.0, clunk, 0.6),
                        (0.0, _clack(0.03, 214, 1000, 6000, 0.006), 0.5),
                        (0.05, fizz, 0.45)), fade_out=0.08)


CLIPS = [
    ("A_01", "first gun (pistol) picked up", pistol_pickup),
    ("A_02", "second gun (rifle) picked up", rifle_pickup),
    ("A_03", "heart picked up", heart_pickup),
    ("A_04", "coin picked up; also the score count-up tick", coin_pickup),
    ("A_05", "diamond picked up", diamond_pickup),
    ("A_06", "rocket launcher picked up", rocket_pickup),
    ("A_07", "rocket launched", rocket_launch),
    ("A_08", "level won", level_won),
    ("A_09", "spring", spring),
    ("A_10", "first gun shot (also the soldier's shot)", pistol_shot),
    ("A_11", "second gun shot", rifle_shot),
    ("A_12", "jump", jump),
    ("A_13", "player hurt", player_hurt),
    ("A_14", "player death", player_death),
    ("A_15", "interface button click", button_click),
    ("A_16", "door or panel slide", stone_slide),
    ("A_17", "mummy dies", mummy_dies),
    ("A_18", "soldier dies", soldier_dies),
    ("A_19", "walking enemy stomped", enemy_stomped),
    ("A_20", "walking enemy shot dead", enemy_shot_dead),
    ("A_21", "missile knocked down", missile_knocked_down),
]


# --------------------------------------------------------------------------------------
# Music. Both tracks are in D hijaz (D Eb F# G A Bb C) over D, Eb, Cm and Gm chords.
# The game restarts a track when its length has passed, so each one is laid out in whole
# bars filling exactly that length, ends on the tonic and fades to silence.
# --------------------------------------------------------------------------------------

# chord -> (bass root, pad voicing, arpeggio tones low to high)
CHORDS = {
    "D": ("D2", "D4 F#4 A4", "D3 A3 D4 F#4 A4"),
    "Eb": ("Eb2", "Eb4 G4 Bb4", "Eb3 Bb3 Eb4 G4 Bb4"),
    "Cm": ("C2", "C4 Eb4 G4", "C3 G3 C4 Eb4 G4"),
    "Gm": ("G2", "D4 G4 Bb4", "G2 D3 G3 Bb3 D4"),
}


def _arpeggio(chord, pattern, beats_per_note, octave=0):
    tones = CHORDS[chord][2].split()
    out = []
    for k in pattern:
        m = note(tones[k]) + 12 * octave
        out.append("%s:%s" % (_name(m), beats_per_note))
    return " ".join(out)


def _name(midi):
    names = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
    return "%s%d" % (names[midi % 12], midi // 12 - 1)


def _octave_up(text):
    out = []
    for token in text.split():
        name, beats = token.split(":")
        if name != "r":
            name = "+".join(_name(note(p) + 12) for p in name.split("+"))
        out.append("%s:%s" % (name, beats))
    return " ".join(out)


def _chord(chord, beats):
    return "+".join(CHORDS[chord][1].split()) + ":%s" % beats


def menu_theme():
    """Calm, mysterious desert theme: oud arpeggios, a reed flute, goblet drums. 32 bars."""
    song = Song(bars=32, seconds=77.0)
    chords = (["D", "Eb", "Cm", "D"] +                                  # 1-4 intro
              ["D", "Eb", "Cm", "D", "Gm", "Eb", "D", "D"] +            # 5-12 theme
              ["Gm", "Eb", "D", "D", "Gm", "Cm", "Eb", "D"] +           # 13-20 answer
              ["D", "Eb", "Cm", "D", "Gm", "Eb", "D", "D"] +            # 21-28 theme again
              ["Eb", "Cm", "D", "D"])                                   # 29-32 close
    arp = [0, 1, 2, 3, 4, 3, 2, 1]
    for bar, ch in enumerate(chords[:30], start=1):
        root, fifth = CHORDS[ch][0], _name(note(CHORDS[ch][0]) + 7)
        song.notes(pad, _chord(ch, 4), bar, gain=0.1, send=0.5, legato=1.1)
        song.notes(pluck, _arpeggio(ch, arp, 0.5), bar, gain=0.55, send=0.35, legato=1.6)
        if bar >= 5:
            # Bass and drums follow the maqsum rhythm: doum on 1 and 3, tek between.
            song.notes(bass, "%s:2 %s:1.5 %s:.5" % (root, root, fifth), bar, gain=0.27,
                       legato=0.9)
            song.drums(doum, "x...x...", bar, gain=0.45, send=0.15)
            song.drums(tek, ".x.x..x." if bar < 21 else ".x.xo.xo", bar, gain=0.55, send=0.2)
        if bar >= 13:
            song.drums(shaker, "o.x.o.x.o.x.o.xo", bar, step=0.25, gain=0.45)
    # Bar 31 resolves on the tonic and is left to ring out through bar 32.
    song.notes(pad, _chord("D", 7), 31, gain=0.12, send=0.6)
    song.notes(pluck, "D3:.25 A3:.25 D4:.25 F#4:.25 A4:.25 D5:3", 31, gain=0.55, send=0.45,
               legato=2.0)
    song.notes(bass, "D2:4", 31, gain=0.3)
    song.drums(doum, "x", 31, gain=0.6, send=0.3)

    theme = ("D5:1.5 Eb5:.5 F#5:1 Eb5:1 "
             "D5:.5 Eb5:.5 D5:.5 C5:.5 Bb4:2 "
             "C5:1 Eb5:1 G5:1 F#5:.5 Eb5:.5 "
             "D5:3 r:1 "
             "G4:.5 A4:.5 Bb4:1 D5:1 C5:.5 Bb4:.5 "
             "C5:1 Bb4:.5 G4:.5 Eb5:2 "
             "D5:.5 Eb5:.5 F#5:.5 Eb5:.5 D5:1 C5:.5 Bb4:.5 "
             "A4:.5 Bb4:.5 A4:.5 G4:.5 F#4:.5 Eb4:.5 D4:1")
    answer = ("G5:2 F#5:.5 G5:.5 A5:1 "
              "Bb5:1.5 A5:.5 G5:1 Eb5:1 "
              "F#5:1.5 G5:.5 A5:2 "
              "r:1 A5:.5 Bb5:.5 A5:.5 G5:.5 F#5:1 "
              "G5:1 D5:1 Bb5:1.5 A5:.5 "
              "G5:1 Eb5:1 C5:1 Eb5:1 "
              "D5:.5 Eb5:.5 G5:1 F#5:.5 Eb5:.5 D5:1 "
              "D5:4")
    close = ("G5:1 F#5:.5 Eb5:.5 D5:1 Eb5:1 "
             "Eb5:1 D5:.5 C5:.5 Bb4:1 A4:.5 Eb5:.5 "
             "D5:4")
    song.notes(ney, theme, 5, gain=0.34, send=0.45)
    song.notes(ney, answer, 13, gain=0.34, send=0.45)
    song.notes(ney, theme, 21, gain=0.3, send=0.45)
    song.notes(pluck, _octave_up(theme), 21, gain=0.25, send=0.3, legato=1.2)
    song.notes(ney, close, 29, gain=0.34, send=0.5)
    return song.mixdown(wet=0.35, fade_out=2.4)


def level_theme():
    """Driving run theme: pulse lead, bass ostinato, kit plus goblet drum. 16 bars."""
    song = Song(bars=16, seconds=30.6)
    chords = (["D", "D"] +                                              # 1-2 intro
              ["D", "Eb", "Cm", "D", "Gm", "Eb", "D", "D"] +            # 3-10 theme
              ["Gm", "Eb", "Cm", "D"] +                                 # 11-14 lift
              ["Eb", "D"])                                              # 15-16 close
    for bar, ch in enumerate(chords, start=1):
        root = note(CHORDS[ch][0]) + 12
        if bar < 16:
            line = " ".join("%s:.5" % _name(root + k) for k in (0, 0, 12, 0, 0, 7, 12, 7))
            song.notes(bass, line, bar, gain=0.3, legato=0.8)
            song.drums(kick, "x.....x.x.......", bar, step=0.25, gain=0.55)
            song.drums(hat, "x.o.x.o.x.o.x.oo", bar, step=0.25, gain=0.9)
            if bar >= 3:
                song.drums(snare, "....x.......x...", bar, step=0.25, gain=0.6, send=0.15)
                song.drums(tek, "..o...x...o..x.x", bar, step=0.25, gain=0.55)
                song.notes(pad, _chord(ch, 4), bar, gain=0.08, send=0.4, legato=1.0)
            else:
                song.drums(doum, "x.......x...x...", bar, step=0.25, gain=0.5)
            if bar <= 2 or 11 <= bar <= 14:
                song.notes(pluck, _arpeggio(ch, [2, 3, 4, 3] * 4, 0.25, octave=1), bar,
                           gain=0.36, send=0.3, legato=1.5)
    song.drums(snare, "........x.x..xxx", 15, step=0.25, gain=0.4)     # fill into the end
    # Final tonic hit: low D, chord, cymbal, then silence for the loop.
    song.notes(bass, "D2:3", 16, gain=0.4)
    song.notes(pad, _chord("D", 3), 16, gain=0.12, send=0.5)
    song.drums(kick, "x", 16, gain=0.7)
    song.add(crash(2, 1.8), song.time(16), gain=0.22, send=0.3)

    theme = ("D5:.5 D5:.5 A5:.5 D5:.5 Eb5:.5 F#5:.5 G5:.5 F#5:.5 "
             "G5:1.5 F#5:.5 Eb5:1 D5:1 "
             "C5:.5 Eb5:.5 G5:1 F#5:.5 Eb5:.5 C5:1 "
             "D5:2 r:1 A4:.5 C5:.5 "
             "Bb4:.5 D5:.5 G5:.5 D5:.5 Bb5:1 A5:.5 G5:.5 "
             "Bb5:1 G5:.5 Eb5:.5 G5:1 F#5:1 "
             "A5:.5 G5:.5 F#5:.5 Eb5:.5 F#5:1 D5:1 "
             "D5:.5 Eb5:.5 F#5:.5 G5:.5 A5:2")
    lift = ("D6:1.5 C6:.5 Bb5:1 A5:1 "
            "Bb5:1.5 A5:.5 G5:2 "
            "C6:1 Bb5:.5 A5:.5 G5:1 Eb5:1 "
            "F#5:1.5 G5:.5 A5:2 "
            "Bb5:.5 A5:.5 G5:.5 F#5:.5 G5:.5 Eb5:.5 F#5:.5 Eb5:.5 "
            "D5:3")
    song.notes(pulse_lead, theme, 3, gain=0.3, send=0.25, legato=0.9)
    song.notes(pulse_lead, lift, 11, gain=0.3, send=0.3, legato=0.9)
    # A quiet echo of the lead a dotted eighth later.
    song.notes(pulse_lead, theme, 3, beat=0.75, gain=0.08, legato=0.9)
    song.notes(pulse_lead, lift, 11, beat=0.75, gain=0.08, legato=0.9)
    return song.mixdown(wet=0.25, fade_out=1.6)


TRACKS = [
    ("MenuTheme", 77.0, menu_theme),
    ("LevelTheme", 30.6, level_theme),
]


# --------------------------------------------------------------------------------------
# Output.
# --------------------------------------------------------------------------------------

def write_wav(path, *channels):
    """16-bit PCM at SR; one list per channel."""
    n = len(channels[0])
    frames = array.array("h", [0]) * (n * len(channels))
    for c, sig in enumerate(channels):
        frames[c::len(channels)] = array.array(
            "h", [max(-32767, min(32767, int(round(x * 32767.0)))) for x in sig])
    if sys.byteorder == "big":
        frames.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(frames.tobytes())


def make_sounds(out_dir, verbose=True):
    folder = os.path.join(out_dir, "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, role, make in CLIPS:
        sig = make()
        write_wav(os.path.join(folder, name + ".wav"), sig)
        if verbose:
            peak = max(abs(x) for x in sig)
            rms = math.sqrt(sum(x * x for x in sig) / len(sig))
            print("%s  %5.3f s  peak %5.1f dB  rms %5.1f dB  %s" % (
                name, len(sig) / SR, 20 * math.log10(peak), 20 * math.log10(rms), role))


def make_music(out_dir, quality, wav_dir=None, verbose=True):
    oggenc = shutil.which("oggenc")
    if not oggenc:
        print("oggenc not found (Debian: apt-get install vorbis-tools); music not written",
              file=sys.stderr)
        return False
    folder = os.path.join(out_dir, "music")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, seconds, make in TRACKS:
            mix = make()
            assert len(mix) == samples(seconds)
            wav = os.path.join(wav_dir or tmp, name + ".wav")
            write_wav(wav, mix)
            ogg = os.path.join(folder, name + ".ogg")
            # The music has little above 15 kHz; cutting there keeps the menu track well
            # inside its size budget. A fixed stream serial keeps the .ogg the same from
            # run to run too.
            run = subprocess.run([oggenc, "-Q", "-q", str(quality), "--serial", "1",
                                  "--advanced-encode-option", "lowpass_frequency=15",
                                  "-o", ogg, wav], capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit("oggenc failed on %s:\n%s" % (wav, run.stderr))
            if verbose:
                print("%s  %.3f s  %d bytes" % (name, seconds, os.path.getsize(ogg)))
    return True


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=repo.CONTENT,
                        help="folder to write sounds/ and music/ into (default: content/)")
    parser.add_argument("--only", choices=["all", "sfx", "music"], default="all")
    parser.add_argument("--quality", type=float, default=3.0, help="oggenc quality")
    parser.add_argument("--music-wav", metavar="DIR",
                        help="also keep the music as WAV in DIR (for checking)")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args(argv)
    out = os.path.normpath(args.out)
    ok = True
    if args.only in ("all", "sfx"):
        make_sounds(out, not args.quiet)
    if args.only in ("all", "music"):
        if args.music_wav:
            os.makedirs(args.music_wav, exist_ok=True)
        ok = make_music(out, args.quality, args.music_wav, not args.quiet)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
