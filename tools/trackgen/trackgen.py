#!/usr/bin/env python3
"""Writes the race tracks of data/Rally from centre lines.

Each track is a closed centre line in a 4 x 3 design field (the play area's
shape); the generator smooths it, puts fences on both sides at the track's
half width (leaving out fence pieces that would cut through another stretch of
the same track, so paths may cross), checkpoint lines across the track, and
the computer racers' path nodes: a gate across the track with its middle as
the target. Coordinates are written as fractions of the play area.

    python3 tools/trackgen/trackgen.py [output folder]   (default: data/Rally)
"""
import math
import os
import sys

W, H = 4.0, 3.0  # design field; x / W and y / H are the stored fractions
MAX_FENCE_POINTS = 101


def periodic(points, i, period):
    """points[i] of a loop that moves on by `period` each time round (a wrapping track)."""
    n = len(points)
    turns = i // n
    p = points[i % n]
    return (p[0] + turns * period[0], p[1] + turns * period[1])


def catmull_rom(points, per_segment, period):
    out = []
    n = len(points)
    for i in range(n):
        p0, p1, p2, p3 = (periodic(points, i + d, period) for d in (-1, 0, 1, 2))
        for k in range(per_segment):
            t = k / per_segment
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    return out


def resample(loop, step, period):
    """Points every `step` along the closed polyline, starting at its first point."""
    pts = loop + [periodic(loop, len(loop), period)]
    lengths = [math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]
    total = sum(lengths)
    count = max(3, round(total / step))
    step = total / count
    out, seg, acc = [], 0, 0.0
    for i in range(count):
        want = i * step
        while acc + lengths[seg] < want:
            acc += lengths[seg]
            seg += 1
        t = (want - acc) / lengths[seg] if lengths[seg] else 0
        a, b = pts[seg], pts[seg + 1]
        out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def normals(line, period):
    n = len(line)
    out = []
    for i in range(n):
        a, b = periodic(line, i - 1, period), periodic(line, i + 1, period)
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1
        out.append((-dy / length, dx / length))  # to the right of the direction of travel (y down)
    return out


def wrapped(d, size, wraps):
    if wraps:
        d = (d + size / 2) % size - size / 2
    return d


def near_other_stretch(point, centre, index, half, wraps):
    """True when point lies inside the track along a stretch away from centre[index]."""
    n = len(centre)
    for j, c in enumerate(centre):
        gap = min(abs(j - index), n - abs(j - index))
        if gap * SAMPLE < 2.5 * half:
            continue
        if math.hypot(wrapped(point[0] - c[0], W, wraps), wrapped(point[1] - c[1], H, wraps)) < half * 0.98:
            return True
    return False


def fence_lines(centre, norms, half, wraps, piece):
    """Both sides as open polylines, cut where they cross the track, at the edges, and every `piece` points."""
    fences = []
    n = len(centre)
    for side in (1, -1):
        current = []
        for i in range(n + 1):
            k = i % n
            c, nv = centre[k], norms[k]
            p = (c[0] + side * half * nv[0], c[1] + side * half * nv[1])
            if wraps:
                p = (p[0] % W, p[1] % H)
            cut = near_other_stretch(p, centre, k, half, wraps)
            if current and wraps and (abs(p[0] - current[-1][0]) > W / 2 or abs(p[1] - current[-1][1]) > H / 2):
                cut = True
            if cut:
                if len(current) > 1:
                    fences.append(current)
                current = [] if near_other_stretch(p, centre, k, half, wraps) else [p]
                continue
            current.append(p)
            if len(current) >= piece:
                fences.append(current)
                current = [p]
        if len(current) > 1:
            fences.append(current)
    return fences


def across(c, nv, half, wraps):
    """A line across the track at c, first end on the left, second on the right; None across an edge."""
    a = (c[0] - half * nv[0], c[1] - half * nv[1])
    b = (c[0] + half * nv[0], c[1] + half * nv[1])
    if wraps:
        shift = (math.floor(c[0] / W) * W, math.floor(c[1] / H) * H)
        a, b = (a[0] - shift[0], a[1] - shift[1]), (b[0] - shift[0], b[1] - shift[1])
        margin = 0.03
        for q in (a, b):
            if not (margin < q[0] < W - margin and margin < q[1] < H - margin):
                return None
    return a, b


def fmt(v):
    return f"{v:.4f}".rstrip("0").rstrip(".") if v else "0"


def xy(p):
    return f"{fmt(p[0] / W)},{fmt(p[1] / H)}"


SAMPLE = 0.02


def build(spec):
    wraps = spec.get("wraps", False)
    period = (W, 0) if wraps else (0, 0)
    centre = resample(catmull_rom(spec["points"], 12, period), SAMPLE, period)
    norms = normals(centre, period)
    half = spec["half"]
    n = len(centre)
    lines = []
    # Checkpoints: evenly spaced, skipping places where a line would cross an edge.
    cps = []
    count = spec["checkpoints"]
    for i in range(count):
        k = round(i * n / count)
        for shift in range(0, n // count):
            line = across(centre[(k + shift) % n], norms[(k + shift) % n], half, wraps)
            if line:
                cps.append(line)
                break
    lines.append(str(len(cps)))
    for a, b in cps:
        lines.append(f"{xy(a)},{xy(b)}")
    lines.append("fences")
    fences = fence_lines(centre, norms, half, wraps, spec.get("fence_piece", 80))
    fences += [[(x, y) for x, y in extra] for extra in spec.get("extra_fences", [])]
    lines.append(str(len(fences) - 1))
    for f in fences:
        assert len(f) <= MAX_FENCE_POINTS
        lines.append(str(len(f) - 1))
        lines.append(",".join(xy(p) for p in f))
    lines.append("laps")
    lines.append(str(spec["laps"]))
    lines.append("0")
    lines.append(spec["name"])
    lines.append("True" if wraps else "False")
    lines.append("path")
    nodes = []
    every = max(1, round(spec["node_step"] / SAMPLE))
    for k in range(0, n, every):
        line = across(centre[k], norms[k], half, wraps)
        if line:
            c = centre[k]
            nodes.append((line, (c[0] % W, c[1] % H) if wraps else c))
    assert len(nodes) <= 99, len(nodes)
    nodes.append(nodes[0])  # the last node is read but never steered for
    lines.append(str(len(nodes) - 1))
    for (a, b), t in nodes:
        lines.append(f"{xy(a)},{xy(b)},{xy(t)}")
    assert len(cps) <= 99 and len(fences) <= 100
    return "\r\n".join(lines) + "\r\n"


def ellipse(cx, cy, rx, ry, count, start=0.0):
    return [(cx + rx * math.cos(start + 2 * math.pi * i / count), cy + ry * math.sin(start + 2 * math.pi * i / count))
            for i in range(count)]


TRACKS = {
    "1 Sunday Oval": dict(
        name="Sunday Oval", laps=3, half=0.3, checkpoints=6, node_step=0.3,
        # A long oval run clockwise, starting on the bottom straight going left.
        points=[(2.0, 2.5), (1.2, 2.5), (0.6, 2.2), (0.45, 1.7), (0.6, 1.2), (1.2, 0.9), (2.0, 0.9),
                (2.8, 0.9), (3.4, 1.2), (3.55, 1.7), (3.4, 2.2), (2.8, 2.5)]),
    "2 Crossroads Eight": dict(
        name="Crossroads Eight", laps=3, half=0.25, checkpoints=8, node_step=0.25, fence_piece=60,
        # A figure eight: the two loops meet in a crossing in the middle.
        points=[(2.0, 1.75), (2.6, 1.15), (3.2, 0.85), (3.6, 1.2), (3.6, 2.3), (3.2, 2.65), (2.6, 2.35),
                (2.0, 1.75), (1.4, 1.15), (0.8, 0.85), (0.4, 1.2), (0.4, 2.3), (0.8, 2.65), (1.4, 2.35)]),
    "3 Needle Works": dict(
        name="Needle Works", laps=2, half=0.17, checkpoints=12, node_step=0.16, fence_piece=24,
        # Hairpins and a chicane in a narrow lane, kept clear of the clock at the bottom.
        points=[(x, 0.5 + (y - 0.62) * 0.95) for x, y in [(0.5, 2.7), (0.35, 2.2), (0.45, 1.2), (0.4, 0.75), (0.8, 0.62), (1.1, 0.9), (1.05, 1.6),
                (1.3, 1.95), (1.6, 1.6), (1.65, 0.9), (1.95, 0.62), (2.35, 0.7), (2.5, 1.05), (2.9, 1.0),
                (3.25, 0.7), (3.6, 0.85), (3.65, 1.4), (3.3, 1.7), (2.7, 1.75), (2.45, 2.05), (2.8, 2.3),
                (3.5, 2.2), (3.7, 2.55), (3.4, 2.8), (2.4, 2.8), (1.9, 2.5), (1.45, 2.75), (0.95, 2.8)]]),
    "4 Wraparound Run": dict(
        name="Wraparound Run", laps=3, half=0.28, checkpoints=6, node_step=0.3, wraps=True,
        # Leaves on the right and comes back on the left: a loop only because the edges wrap.
        points=[(0.25 + 0.5 * i, 1.7 + 0.8 * math.sin((0.25 + 0.5 * i) * math.pi)) for i in range(8)]),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "Rally")
    os.makedirs(out, exist_ok=True)
    for file, spec in TRACKS.items():
        path = os.path.join(out, file + ".Track")
        with open(path, "w", newline="") as f:
            f.write(build(spec))
        print(path)


if __name__ == "__main__":
    main()
