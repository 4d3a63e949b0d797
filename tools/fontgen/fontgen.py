#!/usr/bin/env python3
"""Writes the 128 vector-font glyph files (data/Font/NNN.char.2do) from the stroke table below."""

import argparse
import os
import sys

# Each glyph is one open polyline: "x,y" points separated by blanks, at most 17.
# There is no pen-up, so separate marks are joined by a short stroke and letters
# that branch retrace a stroke they already drew (E, H, K, ...).
# Grid: capitals and digits in x 0..6, y 0..8 (baseline y = 8); descenders reach y 10.
# The advance of a glyph is its largest x + 2, so narrow marks take little room.
# A single point draws nothing: that is how blanks are made.

BLANK = "4,0"          # space and the control codes: a gap as wide as a narrow letter
FALLBACK = "0,0 6,0 6,8 0,8 0,0 6,8"   # a crossed box for codes the font lacks

GLYPHS = {
    # Menu arrows: code 2 stands left of a changeable value and points left,
    # code 1 stands right of it and points right ("<2> VALUE <1>").
    1: "0,1 5,4 0,7 0,1 1,3 3,4 1,5 1,3",
    2: "5,1 0,4 5,7 5,1 4,3 2,4 4,5 4,3",
    # Maker's mark: a Z inside a diamond.
    30: "2,2 6,2 2,6 6,6 4,8 0,4 4,0 8,4 6,6",
    # Life icon: a small ship.
    31: "2,2 4,8 2,6 0,8 2,2 2,6",
    32: BLANK,
    33: "1,5 0,0 2,0 1,5 1,6 2,7 1,8 0,7 1,6",                          # !
    34: "0,3 1,0 3,0 2,3",                                              # "
    35: "0,3 6,3 4,3 4,1 4,7 4,5 6,5 0,5 2,5 2,7 2,1",                  # #
    36: "3,8 3,0 3,1 5,1 6,2 5,1 1,1 0,2 0,3 1,4 5,4 6,5 6,6 5,7 1,7 0,6",  # $
    37: "2,2 0,2 0,0 2,0 2,2 3,2 4,0 0,8 1,6 2,6 2,8 4,8 4,6 2,6",      # %
    38: "6,8 1,3 1,1 2,0 4,0 5,1 5,2 0,5 0,7 1,8 3,8 6,5",              # &
    39: "0,3 1,0",                                                      # '
    40: "2,0 0,2 0,6 2,8",                                              # (
    41: "0,0 2,2 2,6 0,8",                                              # )
    42: "3,1 3,7 3,4 0,2 6,6 3,4 0,6 6,2",                              # *
    43: "0,4 6,4 3,4 3,1 3,7",                                          # +
    44: "0,7 1,7 1,8 0,10",                                             # ,
    45: "0,4 4,4",                                                      # -
    46: "0,7 1,7 1,8 0,8 0,7",                                          # .
    47: "0,8 6,0",                                                      # /
    48: "0,7 0,1 1,0 5,0 6,1 6,7 5,8 1,8 0,7 6,1",                      # 0 (slashed)
    49: "1,2 3,0 3,8 1,8 5,8",                                          # 1
    50: "0,1 1,0 5,0 6,1 6,3 0,8 6,8",                                  # 2
    51: "0,1 1,0 5,0 6,1 6,3 5,4 2,4 5,4 6,5 6,7 5,8 1,8 0,7",          # 3
    52: "5,8 5,0 0,5 6,5",                                              # 4
    53: "6,0 0,0 0,4 5,4 6,5 6,7 5,8 1,8 0,7",                          # 5
    54: "5,0 2,0 0,2 0,7 1,8 5,8 6,7 6,5 5,4 0,4",                      # 6
    55: "0,0 6,0 2,8",                                                  # 7
    56: "1,4 0,3 0,1 1,0 5,0 6,1 6,3 5,4 1,4 0,5 0,7 1,8 5,8 6,7 6,5 5,4",  # 8
    57: "1,8 4,8 6,6 6,1 5,0 1,0 0,1 0,3 1,4 6,4",                      # 9
    58: "1,3 0,3 0,2 1,2 1,3 0,7 1,7 1,8 0,8 0,7",                      # :
    59: "1,3 0,3 0,2 1,2 1,3 0,7 1,7 1,8 0,10",                         # ;
    60: "4,0 0,4 4,8",                                                  # <
    61: "0,3 6,3 6,5 0,5",                                              # =
    62: "0,0 4,4 0,8",                                                  # >
    63: "0,2 0,1 1,0 5,0 6,1 6,3 3,5 3,6 4,7 3,8 2,7 3,6",              # ?
    64: "4,5 4,3 2,3 2,5 4,5 6,5 6,1 5,0 1,0 0,1 0,7 1,8 6,8",          # @
    65: "0,8 0,3 3,0 6,3 6,8 6,5 0,5",                                  # A
    66: "0,4 4,4 6,6 4,8 0,8 0,0 4,0 6,2 4,4",                          # B
    67: "6,1 5,0 1,0 0,1 0,7 1,8 5,8 6,7",                              # C
    68: "0,0 4,0 6,2 6,6 4,8 0,8 0,0",                                  # D
    69: "6,0 0,0 0,4 4,4 0,4 0,8 6,8",                                  # E
    70: "6,0 0,0 0,8 0,4 4,4",                                          # F
    71: "6,1 5,0 1,0 0,1 0,7 1,8 5,8 6,7 6,4 3,4",                      # G
    72: "0,0 0,8 0,4 6,4 6,0 6,8",                                      # H
    73: "0,0 4,0 2,0 2,8 0,8 4,8",                                      # I
    74: "3,0 6,0 6,7 5,8 1,8 0,7 0,5",                                  # J
    75: "0,0 0,8 0,6 6,0 2,4 6,8",                                      # K
    76: "0,0 0,8 6,8",                                                  # L
    77: "0,8 0,0 3,4 6,0 6,8",                                          # M
    78: "0,8 0,0 6,8 6,0",                                              # N
    79: "2,0 4,0 6,2 6,6 4,8 2,8 0,6 0,2 2,0",                          # O
    80: "0,8 0,0 5,0 6,1 6,3 5,4 0,4",                                  # P
    81: "3,5 5,7 4,8 2,8 0,6 0,2 2,0 4,0 6,2 6,6 5,7 6,8",              # Q
    82: "0,8 0,0 5,0 6,1 6,3 5,4 0,4 2,4 6,8",                          # R
    83: "6,1 5,0 1,0 0,1 0,3 1,4 5,4 6,5 6,7 5,8 1,8 0,7",              # S
    84: "0,0 6,0 3,0 3,8",                                              # T
    85: "0,0 0,7 1,8 5,8 6,7 6,0",                                      # U
    86: "0,0 3,8 6,0",                                                  # V
    87: "0,0 1,8 3,3 5,8 6,0",                                          # W
    88: "0,0 6,8 3,4 6,0 0,8",                                          # X
    89: "0,0 3,4 3,8 3,4 6,0",                                          # Y
    90: "0,0 6,0 0,8 6,8",                                              # Z
    91: "2,0 0,0 0,8 2,8",                                              # [
    92: "0,0 6,8",                                                      # backslash
    93: "0,0 2,0 2,8 0,8",                                              # ]
    94: "0,3 3,0 6,3",                                                  # ^
    95: "0,9 6,9",                                                      # _
    96: "0,0 2,2",                                                      # `
    123: "3,0 2,0 1,1 1,3 0,4 1,5 1,7 2,8 3,8",                         # {
    124: "0,0 0,8",                                                     # |
    125: "0,0 1,0 2,1 2,3 3,4 2,5 2,7 1,8 0,8",                         # }
    126: "0,5 1,4 2,4 4,6 5,6 6,5",                                     # ~
    127: FALLBACK,
}

# Control codes never print; they take a blank's width so a stray tab still reads as a gap.
for code in list(range(0, 1)) + list(range(3, 30)):
    GLYPHS[code] = BLANK

# Lower case is drawn with the capitals (texts are upper-cased before layout);
# the files exist so that a raw lower-case code still shows a letter.
for code in range(97, 123):
    GLYPHS[code] = GLYPHS[code - 32]

MAX_POINTS = 17
CAPS_AND_DIGITS = list(range(48, 58)) + list(range(65, 91))


def ParseGlyph(code, text):
    points = []
    for pair in text.split():
        x, y = pair.split(",")
        points.append((int(x), int(y)))
    if not 1 <= len(points) <= MAX_POINTS:
        sys.exit("glyph %d has %d points (1 to %d allowed)" % (code, len(points), MAX_POINTS))
    for x, y in points:
        if not (0 <= x <= 8 and 0 <= y <= 10):
            sys.exit("glyph %d: point (%d, %d) is outside the cell" % (code, x, y))
        if code in CAPS_AND_DIGITS and not (x <= 6 and y <= 8):
            sys.exit("glyph %d: capitals and digits stay in x 0..6, y 0..8" % code)
    return points


def CheckLineHeightGlyph(points):
    # The line height of all text comes from 'L'; it must span the full cap grid.
    if max(x for x, _ in points) != 6 or max(y for _, y in points) != 8:
        sys.exit("glyph 76 (L) must reach x 6 and y 8")


def GlyphFileText(points):
    values = [len(points) - 1]
    for x, y in points:
        values += [x, y]
    return "".join("%d\r\n" % v for v in values)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "data", "Font"))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("out_dir", nargs="?", default=default_out, help="folder for the glyph files")
    args = parser.parse_args()

    missing = [c for c in range(128) if c not in GLYPHS]
    if missing:
        sys.exit("no strokes for codes %s" % missing)
    glyphs = {code: ParseGlyph(code, GLYPHS[code]) for code in range(128)}
    CheckLineHeightGlyph(glyphs[76])

    os.makedirs(args.out_dir, exist_ok=True)
    for code, points in glyphs.items():
        path = os.path.join(args.out_dir, "%03d.char.2do" % code)
        with open(path, "w", newline="") as f:
            f.write(GlyphFileText(points))
    print("wrote 128 glyphs to %s" % args.out_dir)


if __name__ == "__main__":
    main()
