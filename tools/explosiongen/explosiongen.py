#!/usr/bin/env python3
"""Writes the 51 explosion shape files (data/Explosions/ExplodeNN.2do) from the table below."""

import argparse
import math
import os
import random
import sys

# Sizes are planned on the reference screen: a play area 1280 pixels wide with the
# default "Global Game Scale" 0.5, so the scaling pass multiplies the points (and the
# radius) by K = 0.5; maxScale and growthSpeed are factors on those and stay as
# written. An explosion's final radius on screen is then R0 * K * maxScale, and its
# scale runs from the size the game passes (0 for most, 15 in the attract mode) up
# to maxScale.
K = 0.5
R0 = 1.0          # radius of every generated shape in file units (size factor 1)
SHIP_RADIUS = 12  # pixels of a ship's radius on the reference screen

# A growing explosion's scale follows d(scale)/dt = growthSpeed * (1 - sin(scale / maxScale))
# and ends at 0.995 of maxScale; the time to get there from 0 is C * maxScale / growthSpeed.
# A blast deals damage * (1 - scale / maxScale) per game ms while that fade is above 0.2,
# so an object at the centre takes about 0.31 * damage * time in all: damage values are
# small (a ship has 100 hit points).
def _growth_integral():
    steps, total, end = 20000, 0.0, 0.995
    for i in range(steps):
        u = (i + 0.5) * end / steps
        total += end / steps / (1 - math.sin(u))
    return total


C_GROWTH = _growth_integral()

SOUND_SMALL = "Sounds\\BlastSmall.wav"
SOUND_BIG = "Sounds\\BlastBig.wav"
SOUND_NOVA = "Sounds\\BlastNova.wav"
SOUND_DEATH = "Sounds\\ShipDeath.wav"


# ---- point patterns (all scaled to radius R0, point 0 first) ----

def ring(n, wobble=0.0, rng=None):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 1.0 + (rng.uniform(-wobble, wobble) if wobble else 0.0)
        pts.append((math.sin(a) * r, -math.cos(a) * r))
    return pts


def star(spikes, inner, jitter=0.0, rng=None, inner_jitter=0.0):
    pts = []
    for i in range(spikes * 2):
        a = math.pi * i / spikes
        if i % 2 == 0:
            r = 1.0 - (rng.uniform(0, jitter) if jitter else 0.0)
        else:
            r = inner * (1.0 + (rng.uniform(-inner_jitter, inner_jitter) if inner_jitter else 0.0))
        pts.append((math.sin(a) * r, -math.cos(a) * r))
    return pts


def cloud(n, rng, inner=0.15, rim_bias=0.5):
    """Dots scattered over a disc; rim_bias > 0 pushes them outwards (a shell), < 0 inwards."""
    pts = []
    for _ in range(n):
        a = rng.uniform(0, 2 * math.pi)
        u = rng.random()
        r = inner + (1 - inner) * (u ** (1 - rim_bias) if rim_bias < 1 else 1.0)
        pts.append((math.sin(a) * r, -math.cos(a) * r))
    return pts


def rays(n, rng, inner=0.25):
    """Dots along n rays, like sparks thrown straight out."""
    pts = []
    per = max(1, 100 // n)
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.08, 0.08)
        for k in range(per):
            r = inner + (1 - inner) * (k + 1) / per
            pts.append((math.sin(a) * r, -math.cos(a) * r))
    return pts[:101]


def shards(n, rng):
    """A jagged closed outline with uneven spikes, like broken rock."""
    pts = []
    for i in range(n * 2):
        a = math.pi * i / n + rng.uniform(-0.12, 0.12)
        r = rng.uniform(0.75, 1.0) if i % 2 == 0 else rng.uniform(0.2, 0.5)
        pts.append((math.sin(a) * r, -math.cos(a) * r))
    return pts


def double_ring(n):
    """Two rings joined once: an outer and an inner circle drawn as one line."""
    outer = ring(n)
    inner = [(x * 0.55, y * 0.55) for (x, y) in ring(n)]
    return outer + [outer[0]] + inner


def normalise(pts):
    r = max(math.hypot(x, y) for x, y in pts)
    return [(x / r * R0, y / r * R0) for x, y in pts]


# ---- shape table ----
# Each entry: pattern points, dots?, colour, extent (final radius in reference
# pixels), time (ms from size 0 to the end) and options.

def plan(name, pts, dots, colour, extent, time, random_colour=False, slow=False, shake=0,
         sound="", blast=None, random_damage=False):
    return dict(name=name, pts=pts, dots=dots, colour=colour, extent=extent, time=time,
                random_colour=random_colour, slow=slow, shake=shake, sound=sound, blast=blast,
                random_damage=random_damage)


def build_table():
    t = {}
    rng = random.Random(2026)
    r = lambda: random.Random(rng.random())  # a generator of its own for every shape

    # Ship death: a shell of embers and a flame ring, both from the ship's centre.
    t[0] = plan("Ship death embers", cloud(101, r(), inner=0.2, rim_bias=0.6), True, (255, 150, 40),
                120, 1500, shake=9, sound=SOUND_DEATH)
    t[1] = plan("Ship death flame", star(13, 0.45, jitter=0.35, rng=r(), inner_jitter=0.3), False,
                (255, 235, 120), 85, 1100)
    # Shot bursts.
    t[2] = plan("Spark", star(6, 0.2), False, (255, 255, 255), 14, 260, sound="")
    t[3] = plan("Spark dots", cloud(24, r(), inner=0.4, rim_bias=0.5), True, (120, 240, 255), 18, 320)
    t[4] = plan("Colour pop", ring(20), False, (255, 255, 255), 30, 420, random_colour=True)
    # Enemy ship deaths.
    t[5] = plan("Enemy wreck", shards(10, r()), False, (255, 70, 50), 65, 850, sound=SOUND_BIG)
    t[6] = plan("Enemy debris", cloud(90, r(), inner=0.1, rim_bias=0.2), True, (255, 90, 230), 75, 1000,
                sound=SOUND_BIG)
    # 7 and 8 are the warp flashes, built below (their point 0 sets their size).
    # Nova: the big one that slows the game and shakes the screen.
    t[9] = plan("Nova", ring(48, wobble=0.04, rng=r()), False, (170, 210, 255), 230, 1700, slow=True,
                shake=14, sound=SOUND_NOVA, blast=0.3)
    t[10] = plan("Heavy blast", star(9, 0.55, jitter=0.2, rng=r()), False, (255, 160, 60), 80, 800,
                 shake=5, sound=SOUND_BIG, blast=0.4)
    t[11] = plan("Mine blast", cloud(101, r(), inner=0.1, rim_bias=0.4), True, (255, 210, 90), 90, 900,
                 shake=7, sound=SOUND_BIG, blast=0.5, random_damage=True)
    t[12] = plan("Plasma ring", ring(32), False, (255, 255, 255), 60, 700, random_colour=True)
    t[13] = plan("Green star", star(8, 0.3), False, (110, 255, 120), 50, 650)
    t[14] = plan("Sparkle", cloud(70, r(), inner=0.2, rim_bias=0.3), True, (255, 255, 255), 60, 900,
                 random_colour=True)
    # Shot bursts in the colours of the weapons.
    t[15] = plan("Blue burst", star(7, 0.35, jitter=0.2, rng=r()), False, (90, 150, 255), 22, 380)
    t[16] = plan("Red burst", star(7, 0.35, jitter=0.2, rng=r()), False, (255, 80, 70), 22, 380)
    t[17] = plan("Yellow burst", star(7, 0.35, jitter=0.2, rng=r()), False, (255, 240, 90), 22, 380)
    t[18] = plan("Green burst", star(7, 0.35, jitter=0.2, rng=r()), False, (100, 255, 110), 22, 380)
    t[19] = plan("Violet burst", star(7, 0.35, jitter=0.2, rng=r()), False, (200, 110, 255), 22, 380)
    t[20] = plan("Rail sparks", rays(10, r()), True, (200, 255, 255), 35, 450)
    t[21] = plan("Spread sparks", rays(5, r(), inner=0.4), True, (255, 200, 120), 25, 350)
    t[22] = plan("Turbo flash", ring(12), False, (255, 255, 200), 16, 220)
    t[23] = plan("Wowser ring", double_ring(24), False, (255, 120, 255), 45, 600)
    t[24] = plan("Burst cloud", cloud(50, r(), inner=0.3, rim_bias=0.7), True, (255, 170, 80), 40, 550)
    # Blasts of three sizes.
    t[25] = plan("Small blast", star(8, 0.5, jitter=0.15, rng=r()), False, (255, 200, 120), 40, 500,
                 sound=SOUND_SMALL, blast=0.2)
    t[26] = plan("Medium blast", ring(28, wobble=0.12, rng=r()), False, (255, 150, 70), 70, 750, shake=4,
                 sound=SOUND_BIG, blast=0.3, random_damage=True)
    t[27] = plan("Big blast", cloud(101, r(), inner=0.2, rim_bias=0.8), True, (255, 120, 40), 130, 1200,
                 shake=10, sound=SOUND_BIG, blast=0.35, random_damage=True)
    t[28] = plan("Red nova", star(24, 0.8, jitter=0.1, rng=r()), False, (255, 60, 60), 260, 2000, slow=True,
                 shake=16, sound=SOUND_NOVA, blast=0.3)
    t[29] = plan("Shock ring", ring(40), False, (140, 255, 255), 110, 900, sound=SOUND_SMALL, blast=0.05)
    # Dot clouds and rings for anything else.
    t[30] = plan("Dust puff", cloud(40, r(), inner=0.1, rim_bias=0.0), True, (200, 200, 200), 30, 600)
    t[31] = plan("Ember shell", cloud(80, r(), inner=0.7, rim_bias=0.9), True, (255, 110, 30), 55, 800)
    t[32] = plan("Star field", cloud(101, r(), inner=0.05, rim_bias=-0.5), True, (255, 255, 255), 100, 1400,
                 random_colour=True)
    t[33] = plan("Fireworks", rays(12, r(), inner=0.15), True, (255, 255, 255), 90, 1300, random_colour=True)
    t[34] = plan("Thin ring", ring(36), False, (255, 255, 255), 50, 500)
    t[35] = plan("Gold ring", ring(30, wobble=0.05, rng=r()), False, (255, 210, 60), 70, 800)
    t[36] = plan("Cyan star", star(12, 0.6), False, (80, 255, 230), 60, 700)
    t[37] = plan("Magenta flower", star(6, 0.15), False, (255, 80, 200), 45, 650)
    t[38] = plan("Twin ring", double_ring(30), False, (160, 160, 255), 80, 1000, random_colour=True)
    t[39] = plan("Enemy wreck, large", shards(14, r()), False, (255, 120, 40), 110, 1200, shake=6,
                 sound=SOUND_BIG)
    # Junk breaks: dust and rock shards in stone colours.
    stone = [(210, 200, 185), (170, 160, 150), (200, 170, 130), (150, 170, 200), (220, 220, 220),
             (190, 150, 110), (160, 190, 170), (230, 200, 160), (180, 180, 210), (200, 190, 200),
             (240, 230, 200)]
    for i in range(11):
        c = stone[i]
        if i % 3 == 0:
            pts, dots = cloud(60 + 4 * i, r(), inner=0.1, rim_bias=0.3), True
        elif i % 3 == 1:
            pts, dots = shards(7 + i // 2, r()), False
        else:
            pts, dots = rays(6 + i // 2, r(), inner=0.3), True
        t[40 + i] = plan("Junk break %d" % i, pts, dots, c, 35 + 3 * i, 550 + 30 * i)
    return t


def file_values(p):
    """maxScale and growthSpeed in file units for a plan's extent and time."""
    max_scale = p["extent"] / (R0 * K)
    return max_scale, C_GROWTH * max_scale / p["time"]


def warp_shapes():
    """Warp flash (7, shrinking) and return flash (8, growing). Point 0 lies straight up
    (negative y): the game sizes them by dividing a ship's radius by that y, which gives a
    positive starting scale that puts point 0 at 5 ship radii (warp) or 1 radius (return)."""
    warp_pts = star(8, 0.35)
    # A warp starts at 5 ship radii, a player leaving at 10; maxScale sits above both so they fade in.
    warp_start = 10 * SHIP_RADIUS / (R0 * K)
    warp = dict(name="Warp flash", pts=warp_pts, dots=False, colour=(130, 220, 255), random_colour=False,
                slow=False, shake=0, sound="", blast=None, random_damage=False,
                max_file=warp_start * 1.35,
                # about 0.4 s from 5 ship radii down to a point; the shrink slows near maxScale
                growth_file=-(5 * SHIP_RADIUS / (R0 * K)) / (0.8 * 400))
    ret = dict(name="Return flash", pts=ring(24), dots=False, colour=(200, 240, 255), random_colour=False,
               slow=False, shake=0, sound="", blast=None, random_damage=False)
    max_scale = 4 * SHIP_RADIUS / (R0 * K)
    ret["max_file"] = max_scale
    ret["growth_file"] = C_GROWTH * max_scale / 450
    return warp, ret


def fmt(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def write_shape(path, p, max_file, growth_file):
    pts = normalise(p["pts"])
    n = len(pts) - 1
    limit = 100 if p["dots"] else 99
    if n > limit:
        sys.exit("%s: %d points, at most %d" % (p["name"], n + 1, limit + 1))
    lines = ['"%s"' % p["name"], str(n)]
    for x, y in pts:
        lines += [fmt(x), fmt(y)]
    lines.append("-- settings --")
    lines.append("TRUE" if p["dots"] else "FALSE")
    lines.append("TRUE" if p["blast"] is not None else "FALSE")
    lines.append(fmt(max_file))
    lines.append(fmt(growth_file))
    lines += [str(c) for c in p["colour"]]
    lines.append("TRUE" if p["random_colour"] else "FALSE")
    lines.append("1")
    lines.append("True" if p["slow"] else "False")
    lines.append("True" if p["shake"] else "False")
    lines.append(str(p["shake"]))
    lines.append('"%s"' % p["sound"])
    if p["blast"] is not None:
        lines.append(fmt(p["blast"]))
        lines.append("#TRUE#" if p["random_damage"] else "#FALSE#")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("out", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "..", "data",
                                                           "Explosions"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    table = build_table()
    warp, ret = warp_shapes()
    for k in range(51):
        path = os.path.join(args.out, "Explode%02d.2do" % k)
        if k == 7:
            write_shape(path, warp, warp["max_file"], warp["growth_file"])
        elif k == 8:
            write_shape(path, ret, ret["max_file"], ret["growth_file"])
        else:
            p = table[k]
            write_shape(path, p, *file_values(p))
    print("wrote 51 shapes to", os.path.normpath(args.out))


if __name__ == "__main__":
    main()
