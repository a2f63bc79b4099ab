#!/usr/bin/env python3
"""Writes demo.mod: a small four-track module made from scratch for the screenshots.

Usage: make_demo_module.py [OUT]   (default: demo.mod beside this script)
"""
import math
import os
import random
import struct
import sys

# Periods of octave 1, C to B; each octave up halves them.
PERIODS = [856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453]
NAMES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]


def period(note):
    """Period of a note name such as "C-2" (octaves 1 to 3)."""
    return PERIODS[NAMES.index(note[:2])] >> (int(note[2]) - 1)


def cell(note=None, instrument=0, command=0, param=0):
    p = period(note) if note else 0
    return bytes([(instrument & 0xF0) | (p >> 8), p & 0xFF, ((instrument & 0x0F) << 4) | command, param])


def samples():
    random.seed(7)
    pluck = bytes((int(100 * math.exp(-i / 1800) * math.sin(i * 2 * math.pi / 40)) & 0xFF) for i in range(6000))
    bass = bytes(((90 if (i // 32) % 2 else -90) & 0xFF) for i in range(2048))
    hat = bytes((int(random.uniform(-120, 120) * math.exp(-i / 300)) & 0xFF) for i in range(1600))
    return [("PLUCKED STRING", pluck, 64, 0, 0), ("SQUARE BASS", bass, 48, 0, 2048), ("NOISE HAT", hat, 40, 0, 0)]


def pattern(variant):
    rows = [[bytes(4)] * 4 for _ in range(64)]
    melody = ["C-2", "E-2", "G-2", "B-2", "A-2", "G-2", "E-2", "D-2"]
    if variant:
        melody = ["F-2", "A-2", "C-3", "E-3", "D-3", "C-3", "A-2", "G-2"]
    for k, note in enumerate(melody):
        rows[k * 8][0] = cell(note, 1, 12, 64 - 4 * k)
        rows[k * 8 + 4][0] = cell(None, 0, 4, 0x37)
    for r in range(0, 64, 16):
        rows[r][1] = cell("C-1" if not variant else "F-1", 2)
        rows[r + 8][1] = cell("G-1" if not variant else "C-2", 2, 10, 0x02)
    for r in range(0, 64, 4):
        rows[r][2] = cell("A#3", 3, 12, 32 if r % 8 else 48)
    rows[2][3] = cell(None, 0, 15, 6)
    rows[10][3] = cell("D#2", 1, 1, 3)
    rows[18][3] = cell("F#2", 1, 2, 5)
    rows[26][3] = cell(None, 0, 10, 0x50)
    rows[34][3] = cell(None, 0, 3, 0x1F)
    if variant:
        rows[63][3] = cell(None, 0, 13, 0)
    return b"".join(b"".join(track) for track in rows)


def module():
    out = bytearray(b"ORVANE DEMO".ljust(20, b"\0"))
    smp = samples()
    for i in range(31):
        if i < len(smp):
            name, data, volume, repeat_start, repeat_length = smp[i]
            out += name.encode().ljust(22, b"\0")
            out += struct.pack(">HBBHH", len(data) // 2, 0, volume, repeat_start // 2, max(repeat_length // 2, 1))
        else:
            out += bytes(22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    orders = [0, 1, 0, 1]
    out += bytes([len(orders), 127]) + bytes(orders + [0] * (128 - len(orders)))
    out += b"M.K."
    out += pattern(0) + pattern(1)
    for _, data, _, _, _ in smp:
        out += data
    return bytes(out)


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "demo.mod")
    with open(target, "wb") as f:
        f.write(module())
