#!/usr/bin/env python3
"""Writes the golden and hostile archive fixtures byte by byte from the record layout.

Golden: Grk.801 (new format, stored, one numbered and one named file) and Old.801 (old
format, 12-byte header). Hostile: one defect per file, each a one-volume archive whose name
says what is wrong; a few of them have a second volume.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def crc(data, c=0xFFFF):
    for x in data:
        c ^= x
        for _ in range(8):
            c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
    return c


def title(text):
    raw = text.encode('cp1252')[:48]
    return bytes([0x80, len(raw)]) + raw + bytes(48 - len(raw))


DATE, TIME = 0x5A21, 0x6000


def header(ident, attr, length):
    return struct.pack('<iHHHi', ident, attr, DATE, TIME, length)


def named(name, data, attr=0x0400, length=None, crc_value=None):
    raw = name if isinstance(name, bytes) else name.encode('cp1252')
    n = len(data) if length is None else length
    c = crc(data) if crc_value is None else crc_value
    return header(-len(raw), attr, n) + raw + data + struct.pack('<H', c)


def numbered(ident, data, attr=0x0032):
    return header(ident, attr, len(data)) + data + struct.pack('<H', crc(data))


def write(folder, name, data):
    with open(os.path.join(HERE, folder, name), 'wb') as f:
        f.write(data)


# ---- golden ----
write('golden', 'Grk.801', title('Grk - Greek Lexicon') + numbered(1, b'abc') +
      named('Fonts.Map', b'hello', attr=0x0032))
write('golden', 'Old.801', struct.pack('<hHHHi', 2, 0x0032, DATE, TIME, 3) + b'xyz' + struct.pack('<H', crc(b'xyz')))

# ---- hostile: each "<defect>.801", a version archive (type 4) unless the defect is the type ----
T = title('Bad - hostile')
hostile = {
    'DotDotSlash': named('../x', b'x'),
    'Absolute': named('/etc/x', b'x'),
    'Backslash': named('a\\..\\..\\b', b'x'),
    'Drive': named('C:x', b'x'),
    'Slash': named('a/b', b'x'),
    'Nul': named(b'a\x00b', b'x'),
    'LineFeed': named(b'a\nb', b'x'),
    'Dot': named('.', b'x'),
    'DotDot': named('..', b'x'),
    'LongName': named('n' * 65, b'x'),
    'IdMinus65': header(-65, 0x0400, 1) + b'n' * 65 + b'x' + struct.pack('<H', crc(b'x')),
    'IdMin': header(-2**31, 0x0400, 1) + b'x',
    'Id99998': header(99998, 0x0032, 1) + b'x' + struct.pack('<H', crc(b'x')),
    'NegativeLength': named('a', b'', length=-1),
    'LengthPastEnd': named('a', b'xy', length=1000),
    'ChunkTooLong': header(-1, 0x1400, 10) + b'a' + struct.pack('<H', 30721) + bytes(40),
    'CutHeader': named('a', b'x') + header(-1, 0x0400, 1)[:9],
    'BadCrc': named('a', b'abc', crc_value=crc(b'abc') ^ 1),
    'CutName': header(-20, 0x0400, 1) + b'abc',
}
for t in range(6, 16):
    hostile['Type%d' % t] = named('a', b'x', attr=t << 8)
for name, body in hostile.items():
    write('hostile', name + '.801', T + body)
# A "$" title whose first token would name a path.
write('hostile', 'Dollar.801', title('$../x accounting') + named('a', b'x'))
