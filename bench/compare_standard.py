#!/usr/bin/python3
"""Renders MOD files with orvane-mod's standard engine and with openmpt123 at one rate, mono,
and compares them: loudness envelopes over groups of ticks (correlation), 12-bin pitch-class
profiles (cosine), and the song lengths that orvane-mod info --engine standard and
openmpt123 --info give (the first subsong: game modules often hold several, one after the other). Needs numpy (Debian: python3-numpy).

  bench/compare_standard.py ORVANE_MOD MODULE...
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 48000
WINDOW = 5760  # six ticks at 125 beats per minute


def read_wav(path):
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
        width = w.getsampwidth()
    if width == 2:
        return np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768
    if width == 4:
        return np.frombuffer(frames, dtype="<f4").astype(np.float64)
    return (np.frombuffer(frames, dtype=np.uint8).astype(np.float64) - 128) / 128


def envelope(x):
    n = len(x) // WINDOW
    return np.sqrt(np.mean(x[: n * WINDOW].reshape(n, WINDOW) ** 2, axis=1))


def pitch_classes(x):
    size, hop = 8192, 4096
    freqs = np.fft.rfftfreq(size, 1 / RATE)
    use = (freqs > 55) & (freqs < 5000)
    classes = np.round(12 * np.log2(freqs[use] / 440)).astype(int) % 12
    window = np.hanning(size)
    profile = np.zeros(12)
    for start in range(0, len(x) - size, hop):
        power = np.abs(np.fft.rfft(x[start : start + size] * window))[use] ** 2
        profile += np.bincount(classes, weights=power, minlength=12)
    return profile


def standard_length(tool, module):
    """The song's length by orvane-mod info --engine standard, in seconds."""
    out = subprocess.run([tool, "info", "--engine", "standard", "--json", module], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)["standardSeconds"]


def openmpt_length(module):
    """libopenmpt's length of the first subsong, in seconds."""
    out = subprocess.run(["openmpt123", "--info", "--subsong", "0", module], check=True, capture_output=True,
                         text=True).stdout
    minutes, seconds = re.search(r"Duration\.*: *(\d+):([\d.]+)", out).groups()
    return int(minutes) * 60 + float(seconds)


def correlation(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    if n < 2 or a.std() == 0 or b.std() == 0:
        return float("nan")
    return float(np.corrcoef(a, b)[0, 1])


def cosine(a, b):
    return float(np.dot(a, b) / (np.linalg.norm(a) * np.linalg.norm(b) + 1e-30))


def main():
    tool, modules = sys.argv[1], sys.argv[2:]
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for module in modules:
            ours = os.path.join(tmp, "ours.wav")
            subprocess.run([tool, "render", "--engine", "standard", "--rate", str(RATE), module, "-o", ours],
                           check=True, stdout=subprocess.DEVNULL)
            copy = os.path.join(tmp, "song.mod")
            shutil.copy(module, copy)
            subprocess.run(["openmpt123", "--quiet", "--force", "--render", "--samplerate", str(RATE),
                            "--channels", "1", "--no-float", "--subsong", "0", copy], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            a, b = read_wav(ours), read_wav(copy + ".wav")
            rows.append((os.path.basename(module), correlation(envelope(a), envelope(b)),
                         cosine(pitch_classes(a), pitch_classes(b)), standard_length(tool, module),
                         openmpt_length(copy)))
    print(f"{'module':32} {'envelope':>8} {'pitch':>7} {'ours s':>8} {'openmpt s':>9} {'length':>7}")
    for name, env, pc, la, lb in rows:
        print(f"{name:32} {env:8.4f} {pc:7.4f} {la:8.2f} {lb:9.2f} {100 * (la - lb) / lb:+6.2f}%")
    env = np.array([r[1] for r in rows])
    pc = np.array([r[2] for r in rows])
    lengths = np.array([abs(r[3] - r[4]) / r[4] for r in rows])
    print(f"median envelope {np.median(env):.4f} (lowest {env.min():.4f}), "
          f"median pitch-class {np.median(pc):.4f} (lowest {pc.min():.4f}), "
          f"largest length difference {100 * lengths.max():.2f}%, {len(rows)} modules")


if __name__ == "__main__":
    main()
