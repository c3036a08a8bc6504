#!/usr/bin/env python3
"""Writes Paragrap.Map: one bit per verse of the standard Bible (31104 bits, 3888 bytes),
verse n in byte (n-1)//8 under mask 0x80 >> ((n-1) % 8), set when the verse begins a
paragraph, i.e. its text starts with the pilcrow.

usage: make_paragraph_map.py BIBLE.tsv OUTPUT
BIBLE.tsv: one verse a line in Bible order, "book<TAB>osis<TAB>chapter<TAB>verse<TAB>text", UTF-8.
"""
import sys

VERSES = 31102
SIZE = 3888


def main(source, target):
    bits = bytearray(SIZE)
    n = 0
    marked = 0
    for line in open(source, encoding="utf-8"):
        if not line.strip():
            continue
        n += 1
        text = line.rstrip("\n").split("\t", 4)[4]
        if text.startswith("\u00b6"):
            bits[(n - 1) // 8] |= 0x80 >> ((n - 1) % 8)
            marked += 1
    if n != VERSES:
        sys.exit("expected %d verses, found %d" % (VERSES, n))
    with open(target, "wb") as f:
        f.write(bits)
    print("%d paragraph starts" % marked)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
