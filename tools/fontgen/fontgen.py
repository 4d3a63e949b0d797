#!/usr/bin/env python3
"""Writes the 128 vector-font glyph files (data/Font/NNN.char.2do) from the stroke table below."""

import argparse
import os
import sys

# Each glyph is one open polyline: "x,y" points separated by blanks, at most 17.
# There is no pen-up, so separate marks are joined by a short stroke and letters
# that branch retrace a stroke they already drew (E, H, K, ...).
# Grid: capitals and digits in x 0..10, y 0..14 (baseline y = 14); descenders reach y 17.
# At 1920 x 1080 one unit is 1.125 pixels, so a capital stands 16 pixels tall at
# size 1.0 and 12 pixels at the head-up display's size 0.75.
# The advance of a glyph is its largest x + 2, so narrow marks take little room.
# A single point draws nothing: that is how blanks are made.

BLANK = "6,0"          # space and the control codes: a gap as wide as a narrow letter
FALLBACK = "0,0 10,0 10,14 0,14 0,0 10,14"   # a crossed box for codes the font lacks

GLYPHS = {
    # Menu arrows: code 2 stands left of a changeable value and points left,
    # code 1 stands right of it and points right ("<2> VALUE <1>").
    1: "0,2 8,7 0,12 0,2 2,5 5,7 2,9 2,5",
    2: "8,2 0,7 8,12 8,2 6,5 3,7 6,9 6,5",
    # Maker's mark: a Z inside a diamond.
    30: "4,4 10,4 4,10 10,10 7,13 1,7 7,1 13,7 10,10",
    # Life icon: a small ship.
    31: "3,3 6,14 3,11 0,14 3,3 3,11",
    32: BLANK,
    # Dots are small squares; the stroke that joins a dot to the rest runs
    # through its middle, thinner than the marks it joins.
    33: "1,10 0,0 2,0 1,10 1,12 2,12 2,14 0,14 0,12 1,12",                # !
    34: "0,4 1,0 4,0 3,4",                                                # "
    35: "0,5 10,5 7,5 7,2 7,12 7,9 10,9 0,9 3,9 3,12 3,2",                 # #
    36: "5,14 5,0 5,2 9,2 10,3 9,2 1,2 0,3 0,6 1,7 9,7 10,8 10,11 9,12 1,12 0,11",  # $
    37: "3,4 0,4 0,0 3,0 3,4 6,6 10,0 0,14 4,8 7,10 10,10 10,14 7,14 7,10",  # %
    38: "10,14 2,5 2,2 3,0 7,0 8,2 8,4 0,9 0,12 2,14 5,14 10,9",          # &
    39: "0,4 2,0",                                                        # '
    40: "3,0 0,3 0,11 3,14",                                              # (
    41: "0,0 3,3 3,11 0,14",                                              # )
    42: "5,2 5,12 5,7 0,4 10,10 5,7 0,10 10,4",                           # *
    43: "0,7 10,7 5,7 5,2 5,12",                                          # +
    44: "0,14 0,12 2,12 2,14 0,17",                                       # ,
    45: "0,7 7,7",                                                        # -
    46: "0,12 2,12 2,14 0,14 0,12",                                       # .
    47: "0,14 10,0",                                                      # /
    48: "0,12 0,2 2,0 8,0 10,2 10,12 8,14 2,14 0,12 10,2",                 # 0 (slashed)
    49: "2,3 5,0 5,14 2,14 8,14",                                         # 1
    50: "0,2 2,0 8,0 10,2 10,5 0,14 10,14",                               # 2
    51: "0,2 2,0 8,0 10,2 10,5 8,7 3,7 8,7 10,9 10,12 8,14 2,14 0,12",     # 3
    52: "8,14 8,0 0,9 10,9",                                              # 4
    53: "10,0 0,0 0,6 8,6 10,8 10,12 8,14 2,14 0,12",                     # 5
    54: "8,0 3,0 0,3 0,12 2,14 8,14 10,12 10,9 8,7 0,7",                  # 6
    55: "0,0 10,0 3,14",                                                  # 7
    56: "2,7 0,5 0,2 2,0 8,0 10,2 10,5 8,7 2,7 0,9 0,12 2,14 8,14 10,12 10,9 8,7",  # 8
    57: "2,14 7,14 10,11 10,2 8,0 2,0 0,2 0,5 2,7 10,7",                  # 9
    58: "1,6 0,6 0,4 2,4 2,6 1,6 1,12 0,12 0,14 2,14 2,12 1,12",          # :
    59: "1,6 0,6 0,4 2,4 2,6 1,6 1,12 0,12 0,14 2,14 2,12 2,14 0,17",     # ;
    60: "7,0 0,7 7,14",                                                   # <
    # Two heavy bars (each drawn twice, a unit apart) joined at one end by a
    # single thin stroke, so the bars read first.
    61: "0,4 10,4 10,5 0,5 0,9 10,9 10,10 0,10",                          # =
    62: "0,0 7,7 0,14",                                                   # >
    63: "0,3 0,2 2,0 8,0 10,2 10,5 5,8 5,12 6,12 6,14 4,14 4,12 5,12",     # ?
    64: "7,9 7,5 3,5 3,9 7,9 10,9 10,2 8,0 2,0 0,2 0,12 2,14 10,14",       # @
    65: "0,14 0,4 4,0 6,0 10,4 10,14 10,8 0,8",                           # A
    66: "0,7 7,7 10,10 10,12 8,14 0,14 0,0 7,0 9,2 9,5 7,7",               # B
    67: "10,2 8,0 2,0 0,2 0,12 2,14 8,14 10,12",                          # C
    68: "0,0 6,0 10,4 10,10 6,14 0,14 0,0",                               # D
    69: "10,0 0,0 0,7 7,7 0,7 0,14 10,14",                                # E
    70: "10,0 0,0 0,14 0,7 7,7",                                          # F
    71: "10,2 8,0 2,0 0,2 0,12 2,14 8,14 10,12 10,7 5,7",                  # G
    72: "0,0 0,14 0,7 10,7 10,0 10,14",                                   # H
    73: "0,0 6,0 3,0 3,14 0,14 6,14",                                     # I
    74: "4,0 10,0 10,12 8,14 2,14 0,12 0,9",                              # J
    75: "0,0 0,14 0,10 10,0 3,7 10,14",                                   # K
    76: "0,0 0,14 10,14",                                                 # L
    77: "0,14 0,0 5,8 10,0 10,14",                                        # M
    78: "0,14 0,0 10,14 10,0",                                            # N
    79: "3,0 7,0 10,3 10,11 7,14 3,14 0,11 0,3 3,0",                      # O
    80: "0,14 0,0 8,0 10,2 10,5 8,7 0,7",                                 # P
    81: "5,10 8,13 7,14 3,14 0,11 0,3 3,0 7,0 10,3 10,11 8,13 10,14",      # Q
    82: "0,14 0,0 8,0 10,2 10,5 8,7 0,7 4,7 10,14",                       # R
    83: "10,2 8,0 2,0 0,2 0,5 2,7 8,7 10,9 10,12 8,14 2,14 0,12",          # S
    84: "0,0 10,0 5,0 5,14",                                              # T
    85: "0,0 0,12 2,14 8,14 10,12 10,0",                                  # U
    86: "0,0 5,14 10,0",                                                  # V
    87: "0,0 2,14 5,5 8,14 10,0",                                         # W
    88: "0,0 10,14 5,7 10,0 0,14",                                        # X
    89: "0,0 5,7 5,14 5,7 10,0",                                          # Y
    90: "0,0 10,0 0,14 10,14",                                            # Z
    91: "3,0 0,0 0,14 3,14",                                              # [
    92: "0,0 10,14",                                                      # backslash
    93: "0,0 3,0 3,14 0,14",                                              # ]
    94: "0,5 5,0 10,5",                                                   # ^
    95: "0,16 10,16",                                                     # _
    96: "0,0 3,3",                                                        # `
    123: "5,0 3,0 2,1 2,5 0,7 2,9 2,13 3,14 5,14",                         # {
    124: "0,0 0,14",                                                      # |
    125: "0,0 2,0 3,1 3,5 5,7 3,9 3,13 2,14 0,14",                         # }
    126: "0,8 2,6 4,6 6,8 8,8 10,6",                                      # ~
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
        if not (0 <= x <= 13 and 0 <= y <= 17):
            sys.exit("glyph %d: point (%d, %d) is outside the cell" % (code, x, y))
        if code in CAPS_AND_DIGITS and not (x <= 10 and y <= 14):
            sys.exit("glyph %d: capitals and digits stay in x 0..10, y 0..14" % code)
    return points


def CheckLineHeightGlyph(points):
    # The line height of all text comes from 'L'; it must span the full cap grid.
    if max(x for x, _ in points) != 10 or max(y for _, y in points) != 14:
        sys.exit("glyph 76 (L) must reach x 10 and y 14")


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
