#!/usr/bin/env python3
"""Writes the site's icons into the folder given: icon.svg and icon-192.png, icon-512.png, one
16 x 16 picture drawn with whole pixels (four tracks of notes, the play row across them)."""
import struct
import sys
import zlib

# . black, o the tracks' notes, # the play row, - the panel's frame
ART = [
    "----------------",
    "-..............-",
    "-.oo..o...oo.o.-",
    "-....oo.o....o.-",
    "-.o.....oo.o...-",
    "-.oo.o.....oo..-",
    "-##############-",
    "-.o..oo.o...o..-",
    "-...o.....oo.o.-",
    "-.oo..o.o......-",
    "-....o...oo.oo.-",
    "-.o.o..o.....o.-",
    "-...oo...o.o...-",
    "-.o....o..o..o.-",
    "-..............-",
    "----------------",
]
COLOURS = {".": (0, 0, 0), "o": (85, 255, 255), "#": (255, 255, 85), "-": (85, 85, 170)}


def png(size):
    scale = size // 16
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            row += bytes(COLOURS[ART[y // scale][x // scale]])
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    head = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def svg():
    rects = []
    for y, line in enumerate(ART):
        for x, c in enumerate(line):
            if c != ".":
                rects.append('<rect x="%d" y="%d" width="1" height="1" fill="#%02x%02x%02x"/>' % ((x, y) + COLOURS[c]))
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16" shape-rendering="crispEdges">'
            '<rect width="16" height="16" fill="#000"/>' + "".join(rects) + "</svg>\n")


def main():
    folder = sys.argv[1]
    with open(folder + "/icon.svg", "w") as f:
        f.write(svg())
    for size in (192, 512):
        with open("%s/icon-%d.png" % (folder, size), "wb") as f:
            f.write(png(size))


main()
