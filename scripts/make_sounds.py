#!/usr/bin/env python3
"""Makes the game's sound effects and music from the named parameters in assets/audio/sounds.json
and writes the clip table assets/audio/clips.json.

    python3 scripts/make_sounds.py            # every clip
    python3 scripts/make_sounds.py jump menu  # only these clips (the table is rewritten whole)

Sound effects become sfx/<name>.wav (22050 Hz, 16-bit mono), spoken lines through espeak-ng;
music loops become music/<name>.ogg through oggenc (Debian's vorbis-tools; both are installed
by scripts/install.sh). The synthesis is plain Python with a fixed random seed per clip, so the
same parameters make the same file.
"""
import json
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
AUDIO = os.path.join(ROOT, "assets", "audio")
RATE = 22050


def load_json(path):
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"^\s*//.*$", "", text, flags=re.M)
    return json.loads(text)


# ---- building blocks -----------------------------------------------------------------------

def osc(kind, phase, rnd):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "saw":
        return 2 * p - 1
    if kind == "triangle":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    return rnd.uniform(-1, 1)  # noise


def envelope(t, length, attack, decay, sustain, release):
    if t < attack:
        return t / attack if attack > 0 else 1.0
    t2 = t - attack
    level = sustain + (1 - sustain) * math.exp(-t2 / decay * 3) if decay > 0 else sustain
    if decay <= 0 and sustain <= 0:
        level = 1.0
    rel_start = length - release
    if release > 0 and t > rel_start:
        level *= max(0.0, 1 - (t - rel_start) / release)
    if release <= 0:
        level *= max(0.0, min(1.0, (length - t) / 0.005))  # no click at the end
    return level


def lowpass(samples, cutoff):
    if not cutoff:
        return samples
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in samples:
        y += a * (x - y)
        out.append(y)
    return out


def drive(samples, amount):
    if not amount:
        return samples
    k = 1 + amount * 6
    n = math.tanh(k)
    return [math.tanh(k * x) / n for x in samples]


def echo(samples, delay, feedback, loop=False):
    """y[i] = x[i] + feedback * y[i - delay]; a loop's echoes wrap round to its start."""
    d = max(1, int(delay * RATE))
    if loop:
        n = len(samples)
        y = [0.0] * n
        for _ in range(3):  # settles the echoes that come round from the end
            for i in range(n):
                y[i] = samples[i] + feedback * y[(i - d) % n]
        return y
    x = list(samples) + [0.0] * (d * 4)
    y = [0.0] * len(x)
    for i, v in enumerate(x):
        y[i] = v + (feedback * y[i - d] if i >= d else 0.0)
    return y


def layer(p, rnd):
    length = p.get("length", 0.2)
    f0, f1 = p.get("freq", [440, 440])
    kind = p.get("wave", "sine")
    attack, decay = p.get("attack", 0.002), p.get("decay", 0)
    sustain, release = p.get("sustain", 0 if p.get("decay") else 1), p.get("release", 0)
    vib_hz, vib_depth = p.get("vibrato", [0, 0])
    n = int(length * RATE)
    out, phase = [], 0.0
    held = 0.0
    for i in range(n):
        t = i / RATE
        f = f0 * (f1 / f0) ** (t / length) if f0 != f1 else f0
        if vib_depth:
            f *= 2 ** (vib_depth / 12 * math.sin(2 * math.pi * vib_hz * t))
        phase += f / RATE
        if kind == "noise":
            # Noise resampled at the layer's frequency: lower is rougher.
            if int(phase) != int(phase - f / RATE) or i == 0:
                held = rnd.uniform(-1, 1)
            v = held
        else:
            v = osc(kind, phase, rnd)
        out.append(v * envelope(t, length, attack, decay, sustain, release))
    out = drive(lowpass(out, p.get("lowpass")), p.get("drive"))
    vol = p.get("volume", 0.5)
    times, every = p.get("repeat", [1, 0])
    delay = int(p.get("delay", 0) * RATE)
    total = [0.0] * (delay + int(every * RATE) * (times - 1) + len(out))
    for k in range(times):
        start = delay + int(every * RATE) * k
        for i, v in enumerate(out):
            total[start + i] += v * vol * (0.8 ** k)
    return total


def mix(parts, into=None):
    n = max([len(p) for p in parts] + [len(into) if into else 0])
    out = into + [0.0] * (n - len(into)) if into else [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def write_wav(path, samples, peak=0.9):
    m = max(1e-6, max(abs(s) for s in samples))
    g = min(1.0, peak / m)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * g)) * 32767)) for s in samples))


def speech(p):
    """A spoken line from espeak-ng (Debian's espeak-ng, installed by scripts/install.sh), as
    samples at RATE; "ring" gives it the computer's metallic edge (ring modulation, Hz)."""
    if shutil.which("espeak-ng") is None:
        sys.exit("make_sounds: espeak-ng is missing (bash scripts/install.sh installs it)")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "say.wav")
        subprocess.run(["espeak-ng", "-v", p.get("voice", "en-us"), "-s", str(p.get("speed", 150)),
                        "-p", str(p.get("pitch", 40)), "-w", wav, p["say"]], check=True)
        with wave.open(wav) as w:
            rate, frames = w.getframerate(), w.readframes(w.getnframes())
    raw = [v / 32768 for v in struct.unpack("<%dh" % (len(frames) // 2), frames)]
    # espeak-ng speaks at 22050 Hz; other rates are resampled by nearest sample.
    out = raw if rate == RATE else [raw[min(len(raw) - 1, int(i * rate / RATE))] for i in range(int(len(raw) * RATE / rate))]
    # Trim the silence espeak-ng leaves round the words.
    loud = [i for i, v in enumerate(out) if abs(v) > 0.02]
    if loud:
        out = out[max(0, loud[0] - 200):loud[-1] + 400]
    ring = p.get("ring")
    if ring:
        out = [v * (0.6 + 0.4 * math.sin(2 * math.pi * ring * i / RATE)) for i, v in enumerate(out)]
    vol = p.get("volume", 0.8)
    return [v * vol for v in lowpass(out, p.get("lowpass"))]


def make_sfx(name, spec):
    rnd = random.Random(name)
    out = mix([speech(p) if "say" in p else layer(p, rnd) for p in spec["layers"]])
    if "echo" in spec:
        out = echo(out, *spec["echo"])
    path = os.path.join(AUDIO, "sfx", name + ".wav")
    write_wav(path, out)
    return "sfx/" + name + ".wav", len(out) / RATE


# ---- music ---------------------------------------------------------------------------------

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10], "dorian": [0, 2, 3, 5, 7, 9, 10],
    "pentatonic": [0, 2, 4, 7, 9], "blues": [0, 3, 5, 6, 7, 10],
}


def note_of(key, scale, degree):
    """The MIDI note of a scale degree (1-based, may run past an octave)."""
    s = SCALES[scale]
    d = degree - 1
    return key + s[d % len(s)] + 12 * (d // len(s))


def hz(note):
    return 440 * 2 ** ((note - 69) / 12)


def tone(kind, freq, length, vol, rnd, pluck=False, attack=0.01, release=0.05, cutoff=None):
    n = int(length * RATE)
    out, phase = [], rnd.random()
    for i in range(n):
        t = i / RATE
        phase += freq / RATE
        env = math.exp(-t * 6) if pluck else min(1.0, t / attack) * min(1.0, (length - t) / release)
        out.append(osc(kind, phase, rnd) * env * vol)
    return lowpass(out, cutoff) if cutoff else out


def drum(kind, rnd, vol):
    if kind == "k":
        return [math.sin(2 * math.pi * 55 * (i / RATE) * (1 + 2 * math.exp(-i / RATE * 30))) *
                math.exp(-i / RATE * 12) * vol for i in range(int(0.25 * RATE))]
    if kind == "t":
        return [math.sin(2 * math.pi * 120 * (i / RATE)) * math.exp(-i / RATE * 14) * vol * 0.8
                for i in range(int(0.2 * RATE))]
    if kind == "s":
        return lowpass([rnd.uniform(-1, 1) * math.exp(-i / RATE * 22) * vol * 0.7 for i in range(int(0.18 * RATE))], 5000)
    return [rnd.uniform(-1, 1) * math.exp(-i / RATE * 60) * vol * 0.3 for i in range(int(0.06 * RATE))]


def add_at(buf, at, part):
    n = len(buf)
    for i, v in enumerate(part):
        buf[(at + i) % n] += v  # parts that run past the end wrap round, so the loop is seamless


def make_music(name, spec):
    rnd = random.Random(name)
    beat = 60 / spec["tempo"]
    bar = beat * 4
    total = int(spec["bars"] * bar * RATE)
    buf = [0.0] * total
    key, scale = spec["key"], spec["scale"]
    for b, degree in enumerate(spec["chords"][:spec["bars"]]):
        start = int(b * bar * RATE)
        root = note_of(key, scale, degree)
        triad = [note_of(key, scale, degree + k) for k in (0, 2, 4)]
        if "pad" in spec:
            v = spec["pad"]
            for n in triad:
                add_at(buf, start, tone(v["wave"], hz(n), bar, v["volume"] / 3, rnd, attack=0.3, release=0.3,
                                        cutoff=v.get("lowpass")))
        if "bass" in spec:
            v = spec["bass"]
            steps = 8 if v.get("pattern8") else 2
            for k in range(steps):
                length = bar / steps
                add_at(buf, start + int(k * length * RATE),
                       tone(v["wave"], hz(root - 12), length * 0.9, v["volume"], rnd, pluck=v.get("pattern8", False),
                            cutoff=v.get("lowpass")))
        for voice in ("lead", "arp"):
            if voice not in spec:
                continue
            v = spec[voice]
            pattern = v["pattern"]
            eighth = beat / 2
            for k in range(8):
                step = pattern[k % len(pattern)]
                if step is None:
                    continue
                # Lead lines sit an octave above the arp and change every other bar.
                n = note_of(key, scale, degree + step - 1) + (12 if voice == "lead" else 0)
                if voice == "lead" and b % 2 == 1:
                    n = note_of(key, scale, degree + pattern[(k + 3) % len(pattern)] - 1 if pattern[(k + 3) % len(pattern)]
                                else degree) + 12
                add_at(buf, start + int(k * eighth * RATE),
                       tone(v["wave"], hz(n), eighth * (0.9 if voice == "lead" else 0.7), v["volume"], rnd,
                            pluck=v.get("pluck", False), cutoff=v.get("lowpass")))
        if "drums" in spec:
            v = spec["drums"]
            pat = v["pattern"]
            sixteenth = beat / 4
            for k in range(16):
                c = pat[k % len(pat)]
                if c != ".":
                    add_at(buf, start + int(k * sixteenth * RATE), drum(c, rnd, v["volume"]))
    if "echo" in spec:
        buf = echo(buf, *spec["echo"], loop=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        write_wav(wav, buf, peak=0.8)
        out = os.path.join(AUDIO, "music", name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", "3", "-o", out, wav], check=True)
    return "music/" + name + ".ogg", total / RATE


def main():
    spec = load_json(os.path.join(AUDIO, "sounds.json"))
    only = set(sys.argv[1:])
    os.makedirs(os.path.join(AUDIO, "sfx"), exist_ok=True)
    os.makedirs(os.path.join(AUDIO, "music"), exist_ok=True)
    if (not only or only & set(spec["music"])) and shutil.which("oggenc") is None:
        sys.exit("make_sounds: oggenc is missing (bash scripts/install.sh installs vorbis-tools)")
    clips = {}
    for name, s in spec["sfx"].items():
        path = os.path.join(AUDIO, "sfx", name + ".wav")
        if not only or name in only or not os.path.isfile(path):
            file, length = make_sfx(name, s)
        else:
            with wave.open(path) as w:
                file, length = "sfx/" + name + ".wav", w.getnframes() / w.getframerate()
        clips[name] = {"file": "audio/" + file, "length": round(length, 3)}
    for name, s in spec["music"].items():
        if not only or name in only:
            file, length = make_music(name, s)
        else:
            file, length = "music/" + name + ".ogg", s["bars"] * 4 * 60 / s["tempo"]
        clips["music_" + name] = {"file": "audio/" + file, "length": round(length, 3)}
    with open(os.path.join(AUDIO, "clips.json"), "w", encoding="utf-8") as f:
        f.write("// The game's sound clips by name (see src/platform/audio/audio_clip.h for the form).\n"
                "// Written by scripts/make_sounds.py from sounds.json.\n{\"clips\": {\n")
        f.write(",\n".join(f" {json.dumps(k)}: {json.dumps(v)}" for k, v in clips.items()))
        f.write("\n}}\n")
    print(f"make_sounds: {len(clips)} clips")


if __name__ == "__main__":
    main()
