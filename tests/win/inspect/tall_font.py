#!/usr/bin/env python3
"""A copy of a TrueType font whose lines are taller and whose family is renamed, as a
platform's stand-in for a missing face may be: the same glyphs, other metrics.

    tall_font.py SOURCE.ttf TARGET.ttf FACTOR

The family "Ume P Gothic" (and 梅Pゴシック) becomes "Ume T Gothic" (梅Tゴシック), a
name of the same length, so that the name table is changed in place. The ascent and
descent of the OS/2 table (the ones the platform's text metrics take) and of the hhea
table grow by FACTOR.
"""
import struct
import sys


def tables(font):
    count = struct.unpack_from(">H", font, 4)[0]
    found = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack_from(">4sLLL", font, 12 + 16 * i)
        found[tag.decode("latin-1")] = (offset, length)
    return found


def main():
    source, target, factor = sys.argv[1], sys.argv[2], float(sys.argv[3])
    font = bytearray(open(source, "rb").read())
    where = tables(font)
    for tag in ("OS/2", "hhea", "name"):
        if tag not in where:
            sys.exit(f"tall_font: {source} has no {tag} table")
    os2 = where["OS/2"][0]
    # sTypoAscender, sTypoDescender (signed, at 68 and 70); usWinAscent, usWinDescent (at 74 and 76).
    ascender, descender = struct.unpack_from(">hh", font, os2 + 68)
    struct.pack_into(">hh", font, os2 + 68, round(ascender * factor), round(descender * factor))
    win_ascent, win_descent = struct.unpack_from(">HH", font, os2 + 74)
    struct.pack_into(">HH", font, os2 + 74, round(win_ascent * factor), round(win_descent * factor))
    hhea = where["hhea"][0]
    ascender, descender = struct.unpack_from(">hh", font, hhea + 4)
    struct.pack_into(">hh", font, hhea + 4, round(ascender * factor), round(descender * factor))
    offset, length = where["name"]
    names = bytes(font[offset:offset + length])
    renamed = names
    for old, new in (("Ume P Gothic", "Ume T Gothic"), ("梅P", "梅T")):
        for encoding in ("utf-16-be", "latin-1" if old.isascii() else None):
            if encoding:
                renamed = renamed.replace(old.encode(encoding), new.encode(encoding))
    if renamed == names:
        sys.exit(f"tall_font: {source} does not name the family Ume P Gothic")
    font[offset:offset + length] = renamed
    open(target, "wb").write(font)


main()
