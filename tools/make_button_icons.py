#!/usr/bin/env python3
"""Writes the tool-bar button icons into data/icons/ (32x32, 32 bits, one image per file).

Each icon is a square in one hue: a dark frame two pixels wide, a band above and below and a
light middle. The main window's function-key icons F1..F12 take twelve hues round the circle
from red; the editor's own E1..E14 (its groups with no function-key icon of the same command)
take fourteen hues half a step off the circle's start, so that none matches an F icon.

    tools/make_button_icons.py [folder]
"""
import colorsys
import os
import struct
import sys

SIZE = 32
EDITOR_ICONS = (1, 5, 6, 8, 9, 10, 12, 13, 14)


def colours(hue):
    r, g, b = colorsys.hsv_to_rgb(hue, 1, 1)
    band = tuple(int(round(80 + 120 * c)) for c in (r, g, b))
    frame = tuple(int(round(c * 0.4)) for c in band)
    middle = tuple(min(c + 70, 255) for c in band)
    return frame, band, middle


def pixel(x, y, frame, band, middle):
    if x < 2 or x >= SIZE - 2 or y < 2 or y >= SIZE - 2:
        return frame
    return middle if 10 <= y < 22 else band


def icon(hue):
    frame, band, middle = colours(hue)
    # Bottom-up BGRA rows, then an all-clear AND mask (alpha carries the shape).
    xor = b"".join(bytes((c[2], c[1], c[0], 255))
                   for y in range(SIZE - 1, -1, -1)
                   for c in (pixel(x, y, frame, band, middle) for x in range(SIZE)))
    mask = b"\0" * (4 * SIZE)
    bmp = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0) + xor + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(bmp), 22) + bmp


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "icons")
    wanted = [("F%d" % n, (n - 1) / 12) for n in range(1, 13)]
    wanted += [("E%d" % n, (n - 0.5) / 14) for n in EDITOR_ICONS]
    for name, hue in wanted:
        path = os.path.join(folder, name + ".Ico")
        with open(path + ".new", "wb") as out:
            out.write(icon(hue))
        os.replace(path + ".new", path)


if __name__ == "__main__":
    main()
