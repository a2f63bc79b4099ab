#!/usr/bin/env python3
"""Writes demo.mod, "First Run": ORVANE's demo song, composed for it and synthesized here.

Usage: make_demo_song.py [OUT]        (default: demo.mod beside this script)
       make_demo_song.py --smp DIR  (its instruments as SMP files, for the bank's picture)

Four tracks: lead, bass, drums, chord pad. Every sound is made below from sine, square, saw and
noise with envelopes; nothing is recorded. The song is in A minor at speed 6 (about 125 beats a
minute): a two-bar intro, two verses, two choruses, a bridge that slows down, the first chorus
again and a last chorus that ends on B00, which plays it again from its first row.
The output is the same on every run (the noise has a fixed seed).
"""
import math
import os
import random
import struct
import sys

# --- sounds -------------------------------------------------------------------------------

# A note's sample bytes go by at this rate at C-2 (half the mixer's rate); a 32-byte cycle
# played at C-2 sounds as C4, so the lead and the pad are tuned to it and the bass to 64 bytes.
BYTES_PER_SECOND = 8287
CYCLE_C4 = 32

rng = random.Random(1989)


def to_bytes(values):
    """Signed levels (-1..1, scaled to the sample's peak) as signed 8-bit sample bytes."""
    peak = max(1e-9, max(abs(v) for v in values))
    out = bytearray(round(v / peak * 120) & 0xFF for v in values)
    out[0:2] = b"\x00\x00"  # the Amiga convention: a sample starts with a silent word
    return bytes(out)


def harmonics(phase, weights):
    """One cycle of a sum of harmonics; phase in cycles."""
    return sum(w * math.sin(2 * math.pi * (h + 1) * phase) for h, w in enumerate(weights) if w)


def looped(attack, loop, build):
    """A sample whose repeat fields read (attack, loop) in bytes, as ORVANE reads them. The
    sustain goes on periodically to 2 * (attack + loop), so a player that reads the fields as
    words loops seamlessly too."""
    length = 2 * (attack + loop)
    return to_bytes([build(i) for i in range(length)]), attack, loop


def lead_soft():
    # A rounded square: odd harmonics, brighter for the first tenth of a second.
    attack, loop = 1024, 512
    def at(i):
        t = min(i / attack, 1.0)
        bright = 1.0 - t
        weights = [1, 0.08, 0.30 + 0.1 * bright, 0, 0.14 + 0.12 * bright, 0, 0.06 + 0.08 * bright]
        amp = min(1.0, i / 48) * (1.0 - 0.25 * t)
        return amp * harmonics(i / CYCLE_C4, weights)
    return looped(attack, loop, at)


def lead_bright():
    # Two band-limited saws 128 and 129 cycles to the loop apart: a slow chorus.
    attack, loop = 1024, 4096
    cycles = loop // CYCLE_C4
    saw = [1 / h for h in range(1, 7)]
    def at(i):
        amp = min(1.0, i / 40) * (1.0 - 0.2 * min(i / attack, 1.0))
        a = harmonics(i * cycles / loop, saw)
        b = harmonics(i * (cycles + 1) / loop, saw)
        return amp * (a + 0.8 * b)
    return looped(attack, loop, at)


def bass():
    # A warm tone with a plucked start: upper harmonics die away within a quarter second.
    attack, loop = 1024, 512
    cycle = 2 * CYCLE_C4
    def at(i):
        t = min(i / attack, 1.0)
        pluck = (1.0 - t) ** 2
        weights = [1, 0.45, 0.2 + 0.3 * pluck, 0.1 + 0.2 * pluck, 0.25 * pluck, 0.15 * pluck, 0.1 * pluck]
        amp = min(1.0, i / 24) * (1.0 - 0.3 * t)
        return amp * harmonics(i / cycle, weights)
    return looped(attack, loop, at)


# Chord tones in semitones from C4, voiced close so the chords move smoothly.
CHORDS = {
    "AM": [-3, 0, 4, 9],
    "F": [-7, -3, 0, 5],
    "C": [-5, 0, 4, 7],
    "G": [-5, -1, 2, 7],
    "EM": [-8, -1, 4, 7],
    "DM": [-7, -3, 2, 5],
}


def pad(chord):
    # Each tone twice, one cycle to the loop apart, with a soft second and third harmonic; every
    # tone has a whole number of cycles in the loop, so it repeats without a seam.
    attack, loop = 2048, 8192
    base = loop / CYCLE_C4
    tones = [round(base * 2 ** (n / 12)) for n in CHORDS[chord]]
    def at(i):
        amp = min(1.0, i / attack) ** 1.5
        x = i / loop
        s = 0.0
        for c in tones:
            for d, w in ((c, 1.0), (c + 1, 0.7)):
                s += w * (math.sin(2 * math.pi * d * x) + 0.25 * math.sin(4 * math.pi * d * x)
                          + 0.08 * math.sin(6 * math.pi * d * x))
        return amp * s
    return looped(attack, loop, at)


def one_shot(seconds, rate, build):
    n = int(seconds * rate) & ~1
    return to_bytes([build(i / rate) for i in range(n)]), 0, 1


def kick():
    phase = [0.0]
    def at(t):
        f = 48 + 115 * math.exp(-t / 0.035)
        phase[0] += f / BYTES_PER_SECOND
        click = rng.uniform(-1, 1) * 0.5 if t < 0.004 else 0.0
        return min(1.0, t / 0.002) * math.exp(-t / 0.13) * math.sin(2 * math.pi * phase[0]) + click
    return one_shot(0.32, BYTES_PER_SECOND, at)


def snare():
    def at(t):
        tone = 0.55 * math.sin(2 * math.pi * 185 * t) * math.exp(-t / 0.045)
        noise = rng.uniform(-1, 1) * math.exp(-t / 0.075)
        return min(1.0, t / 0.001) * (tone + noise)
    return one_shot(0.24, BYTES_PER_SECOND, at)


def bright_noise(seconds, decay, rate):
    """High-passed noise for the cymbals, played at C-3 (twice the bytes per second)."""
    last = [0.0, 0.0]
    def at(t):
        x = rng.uniform(-1, 1)
        y = x - last[0] + 0.3 * last[1]
        last[0], last[1] = x, y
        return min(1.0, t / 0.0015) * math.exp(-t / decay) * y
    return one_shot(seconds, rate, at)


def tom():
    phase = [0.0]
    def at(t):
        f = 150 + 70 * math.exp(-t / 0.05)
        phase[0] += f / BYTES_PER_SECOND
        return min(1.0, t / 0.002) * math.exp(-t / 0.16) * math.sin(2 * math.pi * phase[0])
    return one_shot(0.40, BYTES_PER_SECOND, at)


# --- instruments ----------------------------------------------------------------------------

HIGH = 2 * BYTES_PER_SECOND  # the cymbals' bytes per second, at C-3

# name, sample (bytes, repeat start, repeat length), volume
INSTRUMENTS = [
    ("LEAD SOFT SQUARE", lead_soft(), 46),
    ("LEAD CHORUS SAW", lead_bright(), 40),
    ("BASS ROUND PLUCK", bass(), 60),
    ("PAD A MINOR", pad("AM"), 30),
    ("PAD F MAJOR", pad("F"), 30),
    ("PAD C MAJOR", pad("C"), 30),
    ("PAD G MAJOR", pad("G"), 30),
    ("PAD E MINOR", pad("EM"), 30),
    ("PAD D MINOR", pad("DM"), 30),
    ("KICK DRUM", kick(), 64),
    ("SNARE DRUM", snare(), 50),
    ("CLOSED HIHAT  (C-3)", bright_noise(0.06, 0.018, HIGH), 34),
    ("OPEN HIHAT    (C-3)", bright_noise(0.40, 0.13, HIGH), 28),
    ("TOM", tom(), 54),
    ("CRASH CYMBAL  (C-3)", bright_noise(1.50, 0.45, HIGH), 34),
]
NOTES = [
    "----------------------",
    "FIRST RUN",
    "A DEMO SONG FOR ORVANE",
    "EVERY SOUND IS MADE BY",
    "EXAMPLES/MAKE_DEMO_",
    "SONG.PY FROM SINES,",
    "SQUARES, SAWS, NOISE.",
    "FX: 1 2 A B C D F",
    "LAST PATTERN ENDS ON",
    "B00: IT PLAYS AGAIN.",
    "CHANGE IT, SAVE IT:",
    "IT IS YOURS NOW.",
]
(LEAD, LEAD2, BASS, PAD_AM, PAD_F, PAD_C, PAD_G, PAD_EM, PAD_DM, KICK, SNARE, HAT, OPENHAT, TOM,
 CRASH) = range(1, 16)
PAD = {"AM": PAD_AM, "F": PAD_F, "C": PAD_C, "G": PAD_G, "EM": PAD_EM, "DM": PAD_DM}

# --- patterns -------------------------------------------------------------------------------

# The format's periods for its three octaves, C to B, as trackers write them (halving octave 1
# would give 169 and 142 for E-3 and G-3 where they write 170 and 143), so that a load and a
# save of the demo keep every note's bytes.
PERIODS = [
    [856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453],
    [428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226],
    [214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113],
]
NAMES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]
FX_PORTA_UP, FX_PORTA_DOWN, FX_VOLSLIDE, FX_ROWJUMP, FX_VOLUME, FX_BREAK, FX_SPEED = 1, 2, 0xA, 0xB, 0xC, 0xD, 0xF
LEAD_T, BASS_T, DRUM_T, PAD_T = range(4)


def period(note):
    return PERIODS[int(note[2]) - 1][NAMES.index(note[:2])]


class Pattern:
    def __init__(self):
        self.cells = [[[None, 0, 0, 0] for _ in range(4)] for _ in range(64)]

    def note(self, row, track, note, instrument, fx=0, param=0):
        self.cells[row][track] = [note, instrument, fx, param]

    def clear(self, rows, track):
        for row in rows:
            self.cells[row][track] = [None, 0, 0, 0]

    def fx(self, row, track, fx, param):
        cell = self.cells[row][track]
        assert cell[2] == 0, "one effect per cell"
        cell[2], cell[3] = fx, param

    def encode(self):
        out = bytearray()
        for row in self.cells:
            for note, inst, fx, param in row:
                p = period(note) if note else 0
                out += bytes([(inst & 0xF0) | (p >> 8), p & 0xFF, ((inst & 0x0F) << 4) | fx, param])
        return bytes(out)


def melody(pat, instrument, bars, first_bar=0):
    """Notes as (row in bar, note, rows): each is cut (C00) where it ends unless another
    starts there; a length written as a negative number fades out over that many rows (a
    volume slide lasts one row, so it is written on each)."""
    for b, notes in enumerate(bars):
        for start, name, _ in notes:
            pat.note(16 * (first_bar + b) + start, LEAD_T, name, instrument)
    for b, notes in enumerate(bars):
        for start, name, rows in notes:
            row = 16 * (first_bar + b) + start
            end = min(row + abs(rows), 64)
            if rows < 0:
                for r in range(row + 2, end):
                    pat.fx(r, LEAD_T, FX_VOLSLIDE, 0x01)
            elif end < 64 and pat.cells[end][LEAD_T][0] is None:
                pat.fx(end, LEAD_T, FX_VOLUME, 0)


def bassline(pat, chords):
    # Root, root, a push before the octave, the octave, root, fifth and a step to the next bar.
    roots = {"AM": ("A-1", "E-2"), "F": ("F-1", "C-2"), "C": ("C-1", "G-1"), "G": ("G-1", "D-2"),
             "EM": ("E-1", "B-1"), "DM": ("D-1", "A-1")}
    for b, chord in enumerate(chords):
        root, fifth = roots[chord]
        octave = root[:2] + str(int(root[2]) + 1)
        row = 16 * b
        for at, name in ((0, root), (3, root), (6, root), (8, octave), (10, root), (12, fifth), (14, root)):
            pat.note(row + at, BASS_T, name, BASS)
        for at in (2, 5, 13):  # short notes make the groove
            pat.fx(row + at, BASS_T, FX_VOLUME, 0)


def pads(pat, chords, volume=None):
    for b, chord in enumerate(chords):
        if chord:
            pat.note(16 * b, PAD_T, "C-2", PAD[chord])
            if volume is not None:
                pat.fx(16 * b, PAD_T, FX_VOLUME, volume)


def beat(pat, bars, fill=None, crash=False):
    """Kick and snare on the beats, hats on the off-beats, all on one track."""
    for b in range(bars):
        row = 16 * b
        steps = {0: (KICK, "C-2", 0), 2: (HAT, "C-3", 0x18), 4: (SNARE, "C-2", 0), 6: (HAT, "C-3", 0x24),
                 8: (KICK, "C-2", 0), 10: (KICK, "C-2", 0x2C), 11: (HAT, "C-3", 0x14), 12: (SNARE, "C-2", 0),
                 14: (OPENHAT, "C-3", 0)}
        if b % 2 == 0:
            steps[10] = (HAT, "C-3", 0x18)
            del steps[11]
        for at, (inst, note, vol) in steps.items():
            pat.note(row + at, DRUM_T, note, inst, FX_VOLUME if vol else 0, vol)
    if crash:
        pat.note(0, DRUM_T, "C-3", CRASH)
    if fill:
        pat.clear(range(56, 64), DRUM_T)
    if fill == "snare":
        for k, at in enumerate((56, 58, 59, 60, 61, 62, 63)):
            pat.note(at, DRUM_T, "C-2", SNARE, FX_VOLUME, 0x14 + 6 * k)
    elif fill == "toms":
        for at, note in ((56, "A-2"), (58, "F-2"), (60, "D-2"), (62, "A-1")):
            pat.note(at, DRUM_T, note, TOM)
            pat.fx(at + 1, DRUM_T, FX_PORTA_DOWN, 0x18)  # the skin's pitch drops


VERSE = ["AM", "F", "C", "G"]
CHORUS = ["F", "G", "EM", "AM"]


def intro():
    # Two bars, F then G, the pad swelling in; a break leaves the second half of the pattern.
    p = Pattern()
    pads(p, ["F", "G"])
    p.fx(0, PAD_T, FX_VOLUME, 0x04)
    for r in (1, 3, 5, 7, 9):
        p.fx(r, PAD_T, FX_VOLSLIDE, 0x10)  # up by one a tick, for one row each
    for b, (root, fifth) in enumerate((("F-1", "C-2"), ("G-1", "D-2"))):
        p.note(16 * b, BASS_T, root, BASS)
        p.note(16 * b + 8, BASS_T, fifth, BASS)
        p.note(16 * b + 12, BASS_T, root, BASS)
    p.fx(0, BASS_T, FX_SPEED, 6)
    for r in range(0, 32, 2):
        p.note(r, DRUM_T, "C-3", HAT, FX_VOLUME, 0x10 + r)
    for k, at in enumerate((24, 26, 28, 29, 30, 31)):
        p.note(at, DRUM_T, "C-2", SNARE, FX_VOLUME, 0x10 + 8 * k)
    p.fx(31, LEAD_T, FX_BREAK, 0)
    return p


def verse(phrases, fill):
    p = Pattern()
    pads(p, VERSE)
    bassline(p, VERSE)
    beat(p, 4, fill=fill)
    melody(p, LEAD, phrases)
    return p


def chorus(phrases, chords, instrument=LEAD2, fill=None, speed=False):
    p = Pattern()
    pads(p, chords)
    bassline(p, chords)
    beat(p, 4, fill=fill, crash=True)
    melody(p, instrument, phrases)
    if speed:
        p.fx(0, BASS_T, FX_SPEED, 6)
    return p


def bridge():
    # Dm Em F G: half-time drums, long lead notes that bend up into the next, and a slowing end.
    chords = ["DM", "EM", "F", "G"]
    p = Pattern()
    for b, chord in enumerate(chords):
        p.note(16 * b, PAD_T, "C-2", PAD[chord], FX_VOLUME, 0x10)
        for at in (1, 3, 5):
            p.fx(16 * b + at, PAD_T, FX_VOLSLIDE, 0x10)
        root = {"DM": "D-1", "EM": "E-1", "F": "F-1", "G": "G-1"}[chord]
        p.note(16 * b, BASS_T, root, BASS)
        p.note(16 * b + 10, BASS_T, root[:2] + "2", BASS)
        p.note(16 * b, DRUM_T, "C-2", KICK)
        p.note(16 * b + 8, DRUM_T, "C-2", SNARE, FX_VOLUME, 0x30)
        for at in (4, 12):
            p.note(16 * b + at, DRUM_T, "C-3", HAT, FX_VOLUME, 0x14)
    melody(p, LEAD, [
        [(0, "F-2", 8), (8, "A-2", 8)],
        [(0, "G-2", 8), (8, "B-2", 8)],
        [(0, "A-2", 8), (8, "C-3", 8)],
        [(0, "D-3", 8), (8, "B-2", 8)],
    ])
    p.fx(46, LEAD_T, FX_PORTA_UP, 0x0A)  # C-3 glides up a whole tone into the D that follows
    p.fx(47, LEAD_T, FX_PORTA_UP, 0x0A)
    for r in range(58, 64):
        p.fx(r, LEAD_T, FX_VOLSLIDE, 0x01)
    p.fx(56, BASS_T, FX_SPEED, 7)
    p.fx(60, BASS_T, FX_SPEED, 9)
    for at in (56, 58, 60, 61, 62, 63):
        p.note(at, DRUM_T, "C-2", TOM if at < 60 else SNARE, FX_VOLUME, 0x20 + 4 * (at - 56))
    return p


def build_patterns():
    verse1 = verse([
        [(0, "A-2", 4), (4, "C-3", 2), (6, "B-2", 2), (8, "A-2", 4), (12, "E-2", 4)],
        [(0, "F-2", 6), (6, "A-2", 2), (8, "C-3", 4), (12, "A-2", 4)],
        [(0, "G-2", 4), (4, "E-2", 4), (8, "G-2", 2), (10, "A-2", 2), (12, "G-2", 4)],
        [(0, "D-2", 6), (6, "E-2", 2), (8, "D-2", -8)],
    ], fill=None)
    verse2 = verse([
        [(0, "E-2", 2), (2, "A-2", 2), (4, "C-3", 4), (8, "B-2", 2), (10, "A-2", 2), (12, "G-2", 4)],
        [(0, "A-2", -8), (8, "F-2", 4), (12, "G-2", 4)],
        [(0, "E-2", 4), (4, "G-2", 4), (8, "C-3", 4), (12, "B-2", 4)],
        [(0, "B-2", 4), (4, "A-2", 4), (8, "G-2", -8)],
    ], fill="snare")
    chorus1 = chorus([
        [(0, "C-3", 6), (6, "A-2", 2), (8, "C-3", 4), (12, "D-3", 4)],
        [(0, "D-3", 6), (6, "B-2", 2), (8, "D-3", 4), (12, "E-3", 4)],
        [(0, "E-3", 8), (8, "D-3", 4), (12, "B-2", 4)],
        [(0, "C-3", 6), (6, "B-2", 2), (8, "A-2", -8)],
    ], CHORUS, speed=True)
    chorus2 = chorus([
        [(0, "C-3", 6), (6, "A-2", 2), (8, "C-3", 4), (12, "F-3", 4)],
        [(0, "E-3", 4), (4, "D-3", 4), (8, "B-2", 4), (12, "D-3", 4)],
        [(0, "C-3", 8), (8, "E-3", 4), (12, "G-3", 4)],
        [(0, "D-3", -12)],
    ], ["F", "G", "C", "G"], fill="toms")
    last = chorus([
        [(0, "A-3", 6), (6, "G-3", 2), (8, "F-3", 4), (12, "E-3", 4)],
        [(0, "D-3", 6), (6, "B-2", 2), (8, "D-3", 4), (12, "G-3", 4)],
        [(0, "E-3", 6), (6, "D-3", 2), (8, "B-2", 4), (12, "G-2", 4)],
        [(0, "A-2", 4), (4, "C-3", 4), (8, "E-3", 4), (12, "A-3", 4)],
    ], CHORUS, speed=True)
    last.fx(63, PAD_T, FX_ROWJUMP, 0)  # back to this pattern's first row: the loop
    return [intro(), verse1, verse2, chorus1, chorus2, bridge(), last]


ORDERS = [0, 1, 2, 3, 4, 5, 3, 6]

# --- the file -------------------------------------------------------------------------------


def module_bytes():
    patterns = build_patterns()
    out = bytearray(b"ORVANE - FIRST RUN".ljust(20, b"\0"))
    slots = [(name, sample, volume) for name, sample, volume in INSTRUMENTS]
    slots += [(text, (b"", 0, 1), 0) for text in NOTES]
    slots += [("", (b"", 0, 1), 0)] * (31 - len(slots))
    for name, (data, start, repeat), volume in slots:
        assert len(name) <= 22 and len(data) % 2 == 0 and len(data) <= 65534
        # Finetune 0; the repeat fields in bytes, as ORVANE reads them.
        out += name.encode("ascii").ljust(22, b"\0")
        out += struct.pack(">HBBHH", len(data) // 2, 0, volume, start, repeat)
    out += bytes([len(ORDERS), 127]) + bytes(ORDERS).ljust(128, b"\0") + b"M.K."
    for p in patterns:
        out += p.encode()
    for _, (data, _, _), _ in slots:
        out += data
    return bytes(out)


SMP_NAMES = ["LEADSOFT", "LEADSAW", "BASS", "PADAM", "PADF", "PADC", "PADG", "PADEM", "PADDM", "KICK",
             "SNARE", "HIHAT", "OPENHAT", "TOM", "CRASH"]


def write_smp_files(folder):
    """Each instrument as ORVANE's own sample file: its 30-byte record, then the bytes."""
    os.makedirs(folder, exist_ok=True)
    for file_name, (name, (data, start, repeat), volume) in zip(SMP_NAMES, INSTRUMENTS):
        header = name.encode("ascii").ljust(22, b"\0") + struct.pack("<HHHH", len(data), volume, start, repeat)
        with open(os.path.join(folder, file_name + ".SMP"), "wb") as f:
            f.write(header + data)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--smp":
        write_smp_files(sys.argv[2])
        return
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "demo.mod")
    data = module_bytes()
    with open(target + ".tmp", "wb") as f:
        f.write(data)
    os.replace(target + ".tmp", target)
    print(f"{target}: {len(data)} bytes")


if __name__ == "__main__":
    main()
