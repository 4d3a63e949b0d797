#!/usr/bin/env python3
"""Review sheet: renders the vector font and the player-ship shapes of a data folder to a PNG, laid out as the game lays out text."""

import argparse
import math
import os
import struct
import sys
import zlib

GLYPH_COUNT = 128
MAX_TEXT = 32          # a text object holds at most this many characters
LINE_HEIGHT_GLYPH = 76  # 'L' sets the height of every line of text

SAMPLE_SIZES = [0.75, 1.0, 2.0, 3.0, 5.0]
SAMPLE_LINES = [
    "PRESS SPACE TO BEGIN",
    "ZARVO",
    "GAME OVER",
    "TESTING: PLEASE WAIT",
    "PLAYER 1 WINS!",
    "SUDDEN DEATH!",
    "LEVEL 2",
    "SCORE: 12,345 X3",
    "(Y/N)? [A-Z] 0123456789",
    ".,:;!?'\"-+*/%#<>()[]=~\\_&@$",
    "\x1e \x1f \x01VOLUME\x02 \x7f",
    "\x02VOLUME 55%\x01 1,200,000\x1f\x1f\x1f",
    "{|}^` 00:01:15 lower case",
]

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
DARK = (40, 40, 56)
GUIDE = (24, 48, 96)
SILVER = (192, 192, 192)
GREEN = (0, 255, 0)
SHIP = (80, 200, 255)
BBOX = (255, 60, 200)
FLAME = (255, 160, 0)
FLAME_MAX = (128, 64, 0)


def RoundHalfEven(v):
    return int(round(v))


def RoundHalfAway(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


# ---- .2do point lists ----

def ReadFields(path):
    with open(path, "r", newline="") as f:
        text = f.read()
    fields = []
    for line in text.replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        fields += [part.strip() for part in line.split(",")]
    return [f for f in fields if f != ""]


def ReadPointList(path):
    fields = ReadFields(path)
    last = RoundHalfEven(float(fields[0]))
    values = [RoundHalfEven(float(v)) for v in fields[1:1 + 2 * (last + 1)]]
    if len(values) < 2 * (last + 1):
        sys.exit("%s: file ends before point %d" % (path, last))
    return [(values[2 * i], values[2 * i + 1]) for i in range(last + 1)]


# ---- font ----

class Glyph:
    def __init__(self, points, advance, cellHeight):
        self.points = points
        self.advance = advance
        self.cellHeight = cellHeight


def LoadFont(dataDir, pixelScale):
    folder = os.path.join(dataDir, "Font")
    names = set(os.listdir(folder)) if os.path.isdir(folder) else set()
    font = []
    for code in range(GLYPH_COUNT):
        name = "%03d.char.2do" % code
        if name not in names:          # exact, case-sensitive name as the game requires
            print("warning: %s missing, glyph %d is empty" % (name, code), file=sys.stderr)
            points, advance, cellHeight = [(0, 0)], 0, 0
        else:
            points = ReadPointList(os.path.join(folder, name))
            if len(points) > 17:
                print("warning: glyph %d has %d points (17 fit)" % (code, len(points)), file=sys.stderr)
            advance = max(0, max(x for x, _ in points)) + 2
            cellHeight = max(0, max(y for _, y in points)) + 2
        # The game scales glyphs to the screen once, rounding halves away from zero.
        font.append(Glyph([(RoundHalfAway(x * pixelScale), RoundHalfAway(y * pixelScale)) for x, y in points],
                          RoundHalfAway(advance * pixelScale), RoundHalfAway(cellHeight * pixelScale)))
    return font


def UpperAscii(text):
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in text)


def LayoutText(font, text, size):
    """Returns (polylines relative to the top left, width, height)."""
    s = max(size, 0.1)
    text = UpperAscii(text)[:MAX_TEXT]
    pen = 0
    lines = []
    for ch in text:
        code = min(ord(ch), GLYPH_COUNT - 1)
        g = font[code]
        lines.append([(pen + RoundHalfEven(s * x), RoundHalfEven(s * y)) for x, y in g.points])
        pen += RoundHalfEven(s * g.advance) + 1
    return lines, pen, RoundHalfEven(s * font[LINE_HEIGHT_GLYPH].cellHeight)


# ---- canvas ----

class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.rgb = bytearray(width * height * 3)

    def SetPixel(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 3
            self.rgb[i:i + 3] = bytes(colour)

    def Line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.SetPixel(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def Polyline(self, points, colour):
        # One point alone draws nothing, as with the game's polyline call.
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.Line(x0, y0, x1, y1, colour)

    def SavePng(self, path):
        raw = b"".join(b"\x00" + bytes(self.rgb[y * self.width * 3:(y + 1) * self.width * 3])
                       for y in range(self.height))

        def Chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + Chunk(b"IHDR", header)
                    + Chunk(b"IDAT", zlib.compress(raw, 9)) + Chunk(b"IEND", b""))


# ---- page: drawing commands collected first, so the image can be sized to fit ----

class Page:
    def __init__(self, font):
        self.font = font
        self.ops = []       # (polyline, colour)
        self.right = 0
        self.bottom = 0

    def Poly(self, points, colour):
        self.ops.append((points, colour))
        for x, y in points:
            self.right = max(self.right, x)
            self.bottom = max(self.bottom, y)

    def Text(self, text, size, x, y, colour):
        lines, width, height = LayoutText(self.font, text, size)
        for line in lines:
            self.Poly([(px + x, py + y) for px, py in line], colour)
        self.bottom = max(self.bottom, y + height)
        self.right = max(self.right, x + width)
        return width, height

    def Render(self, margin):
        canvas = Canvas(self.right + margin, self.bottom + margin)
        for points, colour in self.ops:
            canvas.Polyline(points, colour)
        return canvas


def Box(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)]


def GlyphGrid(page, x0, y0, size):
    font = page.font
    s = size
    cellW = max(RoundHalfEven(s * g.advance) for g in font) + 8
    lineH = RoundHalfEven(s * font[LINE_HEIGHT_GLYPH].cellHeight)
    labelH = LayoutText(font, "0", 1.0)[2]
    cellH = lineH + labelH + 10
    for code in range(GLYPH_COUNT):
        col, row = code % 16, code // 16
        cx, cy = x0 + col * cellW, y0 + row * cellH
        g = font[code]
        adv = RoundHalfEven(s * g.advance)
        # Guides, kept clear of the strokes: a frame just outside the advance box
        # (its right side is where the next character would start) and ticks at the baseline.
        page.Poly(Box(cx - 2, cy - 2, cx + adv + 1, cy + lineH + 1), DARK)
        capBase = cy + RoundHalfEven(s * (font[LINE_HEIGHT_GLYPH].cellHeight - 2))
        page.Poly([(cx - 5, capBase), (cx - 3, capBase)], GUIDE)
        page.Poly([(cx + adv + 2, capBase), (cx + adv + 4, capBase)], GUIDE)
        page.Text(chr(code), s, cx, cy, WHITE)
        page.Text(str(code), 1.0, cx, cy + lineH + 3, GREY)
    return y0 + 8 * cellH


def Transform(points, angle, x, y):
    c, s = math.cos(angle), math.sin(angle)
    return [(RoundHalfEven(c * px - s * py + x), RoundHalfEven(s * px + c * py + y)) for px, py in points]


def ShipRow(page, dataDir, pixelScale, x0, y0):
    folder = os.path.join(dataDir, "Objects")
    ship = ReadPointList(os.path.join(folder, "PlayerShip1.2do"))
    bbox = ReadPointList(os.path.join(folder, "ShipBBox.2do"))
    flame = ReadPointList(os.path.join(folder, "ShipThrust.2do"))
    radius = max(math.hypot(x, y) for x, y in bbox)
    if len(flame) != 3:
        print("warning: the thrust flame should have 3 points (tip in the middle)", file=sys.stderr)

    def Scaled(points, factor):
        return [(RoundHalfAway(x * factor), RoundHalfAway(y * factor)) for x, y in points]

    def Flicker(points, k):
        # The game stretches the middle point (the tip) by 1 to 2 times its y.
        return [(x, y * k) if i == 1 else (x, y) for i, (x, y) in enumerate(points)]

    info = "SHIP R %.1f  AIM %.0f  %d PTS" % (radius, 15 * radius, len(ship))
    _, h = page.Text(info, 1.5, x0, y0, SILVER)
    y0 += h + 12

    # Large: four times the game size, heading 0 and turned, with the collision triangle,
    # the shortest flame (bright) and the longest flicker (dark).
    big = 4 * pixelScale
    reach = max(math.hypot(x, y) for x, y in ship + bbox + Flicker(flame, 2.0))
    cell = RoundHalfEven(reach * big)
    cx = x0 + cell + 4
    cy = y0 + cell + 4
    for angle in (0.0, math.radians(30), math.radians(135)):
        r = RoundHalfEven(radius * big)
        circle = [(RoundHalfEven(cx + r * math.sin(t * math.pi / 24)), RoundHalfEven(cy - r * math.cos(t * math.pi / 24)))
                  for t in range(49)]
        page.Poly(circle, DARK)
        page.Poly([(cx - 3, cy), (cx + 3, cy)], GREY)
        page.Poly([(cx, cy - 3), (cx, cy + 3)], GREY)
        page.Poly(Transform(Scaled(Flicker(flame, 2.0), big), angle, cx, cy), FLAME_MAX)
        page.Poly(Transform(Scaled(flame, big), angle, cx, cy), FLAME)
        tri = Scaled(bbox[:3], big)
        page.Poly(Transform(tri + tri[:1], angle, cx, cy), BBOX)
        hull = Scaled(ship, big)
        page.Poly(Transform(hull + hull[:1], angle, cx, cy), SHIP)
        cx += 2 * r + RoundHalfEven(reach * big * 0.6)

    # Game size: the ship as a player sees it, at several headings, with a flame.
    small = pixelScale
    r = RoundHalfEven(radius * small)
    cy += cell + 2 * r + 8
    cx = x0 + 8
    sx = cx + r
    for k in range(8):
        angle = k * math.pi / 4
        hull = Scaled(ship, small)
        page.Poly(Transform(hull + hull[:1], angle, sx, cy), SHIP)
        if k % 2 == 0:
            page.Poly(Transform(Scaled(Flicker(flame, 1.5), small), angle, sx, cy), FLAME)
        sx += 2 * r + 16
    # Life icons as the head-up display shows them after a score.
    page.Text("12,345\x1f\x1f\x1f", 1.0, cx, cy + 3 * r, GREEN)
    return cy + 4 * r + 16


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("data_dir", help="folder holding Font/ and Objects/")
    parser.add_argument("out_png", help="PNG file to write")
    parser.add_argument("--scale", type=float, default=1.125,
                        help="pixel scale: screen width / 1280 (default 1.125 for 1440 wide)")
    args = parser.parse_args()

    font = LoadFont(args.data_dir, args.scale)
    page = Page(font)
    margin = 16
    y = margin
    _, h = page.Text("ZARVO FONT SHEET  SCALE %g" % args.scale, 2.0, margin, y, SILVER)
    y += h + 12
    y = GlyphGrid(page, margin, y, 4.0) + 16

    for size in SAMPLE_SIZES:
        _, h = page.Text("SIZE %g" % size, 1.0, margin, y, GREY)
        y += h + 6
        for line in SAMPLE_LINES:
            _, h = page.Text(line, size, margin, y, WHITE)
            y += h + max(2, RoundHalfEven(2 * size))
        y += 16

    ShipRow(page, args.data_dir, args.scale, margin, y)
    canvas = page.Render(margin)
    canvas.SavePng(args.out_png)
    print("wrote %s (%d x %d)" % (args.out_png, canvas.width, canvas.height))


if __name__ == "__main__":
    main()
