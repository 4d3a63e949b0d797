// Software line and pixel drawing into the persistent canvas.
#include "platform/canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

void ResizeCanvas(Canvas& c, int width, int height) {
  c.width = std::max(0, width);
  c.height = std::max(0, height);
  c.pixels.assign(static_cast<size_t>(c.width) * c.height, 0);
  c.tilesX = (c.width + kCanvasTile - 1) / kCanvasTile;
  c.tilesY = (c.height + kCanvasTile - 1) / kCanvasTile;
  c.dirtyTiles.assign(static_cast<size_t>(c.tilesX) * c.tilesY, 0);
  c.bands.assign(static_cast<size_t>((c.height + (1 << kCanvasBandShift) - 1) >> kCanvasBandShift), {});
  MarkAllCanvasDirty(c);
}

void ClearCanvas(Canvas& c) {
  std::fill(c.pixels.begin(), c.pixels.end(), 0u);
  for (std::vector<HeldStroke>& band : c.bands) band.clear();
  MarkAllCanvasDirty(c);
}

void MarkAllCanvasDirty(Canvas& c) {
  std::fill(c.dirtyTiles.begin(), c.dirtyTiles.end(), uint8_t{kTileChanged});
  c.anyDirty = !c.dirtyTiles.empty();
}

void MarkCanvasDirty(Canvas& c, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min<int64_t>(right, c.width - 1);
  bottom = std::min<int64_t>(bottom, c.height - 1);
  if (left > right || top > bottom) return;
  const int tx0 = static_cast<int>(left >> kCanvasTileShift), tx1 = static_cast<int>(right >> kCanvasTileShift);
  for (int ty = static_cast<int>(top >> kCanvasTileShift); ty <= bottom >> kCanvasTileShift; ++ty) {
    uint8_t* row = c.dirtyTiles.data() + static_cast<size_t>(ty) * c.tilesX;
    for (int tx = tx0; tx <= tx1; ++tx) row[tx] = kTileChanged;
  }
  c.anyDirty = true;
}

std::vector<CanvasRect> TakeDirtyRects(Canvas& c) {
  std::vector<CanvasRect> out;
  if (!c.anyDirty) return out;
  std::vector<size_t> open, nextOpen;  // rectangles that reach down to the previous / this tile row
  for (int ty = 0; ty < c.tilesY; ++ty) {
    const uint8_t* row = c.dirtyTiles.data() + static_cast<size_t>(ty) * c.tilesX;
    const int y = ty * kCanvasTile, h = std::min(kCanvasTile, c.height - y);
    nextOpen.clear();
    for (int tx = 0; tx < c.tilesX;) {
      if (!(row[tx] & kTileUnshown)) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < c.tilesX && (row[end] & kTileUnshown)) ++end;
      const int x = tx * kCanvasTile, w = std::min(end * kCanvasTile, c.width) - x;
      size_t index = out.size();
      for (size_t i : open)  // a run right under one of the same span extends it
        if (out[i].x == x && out[i].w == w) index = i;
      if (index < out.size())
        out[index].h += h;
      else
        out.push_back({x, y, w, h});
      nextOpen.push_back(index);
      tx = end;
    }
    open.swap(nextOpen);
  }
  for (uint8_t& t : c.dirtyTiles) t &= static_cast<uint8_t>(~kTileUnshown);
  c.anyDirty = false;
  return out;
}

bool ChangedPartsCostMore(const std::vector<CanvasRect>& rects, int width, int height) {
  constexpr int64_t kPartOverhead = int64_t{kCanvasTile} * kCanvasTile;
  const int64_t whole = int64_t{width} * height;
  int64_t cost = 0;
  for (const CanvasRect& r : rects) {
    cost += int64_t{r.w} * r.h + kPartOverhead;
    if (cost >= whole) return true;
  }
  return false;
}

void SetPenColour(Canvas& c, uint32_t rgb) { c.pen = rgb & 0xFFFFFF; }

void SetCanvasPixel(Canvas& c, int32_t x, int32_t y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
  c.dirtyTiles[static_cast<size_t>(y >> kCanvasTileShift) * c.tilesX + (x >> kCanvasTileShift)] = kTileChanged;
  c.anyDirty = true;
  if (c.held)
    c.bands[static_cast<size_t>(y >> kCanvasBandShift)].push_back({x, y, x, y, rgb & 0xFFFFFF});
  else
    c.pixels[static_cast<size_t>(y) * c.width + x] = rgb & 0xFFFFFF;
}

uint32_t GetCanvasPixel(const Canvas& c, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
  return c.pixels[static_cast<size_t>(y) * c.width + x];
}

// Marks the tiles a long segment crosses, a tile at a time along its longer
// axis, each stretch marking its box with one pixel of slack across for the
// rounding. Kept out of line: nearly every segment is short.
[[gnu::noinline]] static void MarkLongSegment(Canvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t a0 = xMajor ? x0 : y0, da = xMajor ? dx : dy;
  const int64_t b0 = xMajor ? y0 : x0, db = xMajor ? dy : dx;
  const int64_t bLow = std::min(b0, b0 + db), bHigh = std::max(b0, b0 + db);
  const int64_t lo = std::max<int64_t>(std::min(a0, a0 + da), 0);
  const int64_t hi = std::min<int64_t>(std::max(a0, a0 + da), (xMajor ? c.width : c.height) - 1);
  for (int64_t s0 = lo; s0 <= hi;) {
    const int64_t s1 = std::min(hi, (s0 / kCanvasTile + 1) * kCanvasTile - 1);
    const int64_t m0 = b0 + (s0 - a0) * db / da, m1 = b0 + (s1 - a0) * db / da;
    const int64_t mLow = std::max(bLow, std::min(m0, m1) - 1), mHigh = std::min(bHigh, std::max(m0, m1) + 1);
    if (xMajor)
      MarkCanvasDirty(c, s0, mLow, s1, mHigh);
    else
      MarkCanvasDirty(c, mLow, s0, mHigh, s1);
    s0 = s1 + 1;
  }
}

// Marks the tiles of a segment that reaches the canvas. A short one lies in at
// most two tiles each way: the tiles of its box's four corners, no loops. The
// callers set anyDirty once per call rather than once per segment.
static inline void MarkSegment(Canvas& c, int x0, int y0, int x1, int y1) {
  if (std::abs(x1 - x0) < kCanvasTile && std::abs(y1 - y0) < kCanvasTile) {
    const int left = std::max(std::min(x0, x1), 0), right = std::min(std::max(x0, x1), c.width - 1);
    const int top = std::max(std::min(y0, y1), 0), bottom = std::min(std::max(y0, y1), c.height - 1);
    uint8_t* row0 = c.dirtyTiles.data() + (top >> kCanvasTileShift) * c.tilesX;
    uint8_t* row1 = c.dirtyTiles.data() + (bottom >> kCanvasTileShift) * c.tilesX;
    const int col0 = left >> kCanvasTileShift, col1 = right >> kCanvasTileShift;
    row0[col0] = row0[col1] = row1[col0] = row1[col1] = kTileChanged;
  } else {
    MarkLongSegment(c, x0, y0, x1, y1);
  }
}

// The stepping of a segment along its longer side, L steps, the end point left
// out. The shorter side (a) moves after step k when f >= 0, where f is the
// error term measured from the threshold: it grows by a each step and falls by
// L when the shorter side moves. Started at (L >> 1) + a - L it moves exactly
// as Bresenham does, and after k steps the shorter side has moved
// m(k) = ((L >> 1) + k a) / L times, with f = a - L + ((L >> 1) + k a) % L:
// the stepping can start at any step with the same error term it would have
// reached by stepping there.
struct SegmentSteps {
  int L, a;
  bool xMajor;
  int sx, sy;  // +1 or -1 along each axis
};

static inline SegmentSteps StepsOf(int x0, int y0, int x1, int y1) {
  const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
  const bool xMajor = adx >= ady;
  return {xMajor ? adx : ady, xMajor ? ady : adx, xMajor, x0 < x1 ? 1 : -1, y0 < y1 ? 1 : -1};
}

// Steps n pixels from p with error term f, without any checks. Whether the
// shorter side moves is taken from the sign of f as a mask (the moves follow
// no pattern a branch predictor could learn, and the mask keeps the chain from
// one step to the next at three operations). Both orientations take the same loop.
static inline void Step(uint32_t* p, ptrdiff_t w, const SegmentSteps& s, int f, int n, uint32_t pen) {
  const ptrdiff_t stepX = s.sx, stepY = s.sy * w;
  const ptrdiff_t diag = stepX + stepY, minorBack = s.xMajor ? -stepY : -stepX;
  const int fall = s.a - s.L;
  for (; n > 0; --n) {
    *p = pen;
    const int still = f >> 31;  // all ones when the shorter side stays
    f += fall + (still & s.L);
    p += diag + (minorBack & still);
  }
}

// A segment with both ends on the canvas never leaves the box of its ends: all
// its steps, unchecked.
static inline void StepOnCanvas(Canvas& c, int x0, int y0, int x1, int y1, uint32_t pen) {
  const SegmentSteps s = StepsOf(x0, y0, x1, y1);
  const ptrdiff_t w = c.width;
  Step(c.pixels.data() + y0 * w + x0, w, s, (s.L >> 1) + s.a - s.L, s.L, pen);
}

static inline int64_t CeilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -(-n / d); }

// The steps of a segment whose pixels lie in rows top .. bottom - 1 and on the
// canvas's columns: the pixels the whole segment would light there, and no
// others. The longer side's position is linear in the step and the shorter
// side's is m(k), both monotonic, so each limit cuts off a run of steps at the
// start or at the end; what is left is stepped as above from its first step.
static void StepInRows(Canvas& c, int x0, int y0, int x1, int y1, int top, int bottom, uint32_t pen) {
  const SegmentSteps s = StepsOf(x0, y0, x1, y1);
  const int64_t L = s.L, a = s.a, h = s.L >> 1;
  int64_t k0 = 0, k1 = L;  // the steps kept: k0 .. k1 - 1
  // Steps k where start + sign * k lies in lo .. hi.
  auto alongLonger = [&](int64_t start, int sign, int64_t lo, int64_t hi) {
    k0 = std::max(k0, sign > 0 ? lo - start : start - hi);
    k1 = std::min(k1, (sign > 0 ? hi - start : start - lo) + 1);
  };
  // Steps k where start + sign * m(k) lies in lo .. hi: m(k) >= mLo from
  // k = ceil((mLo L - h) / a) on, and m(k) <= mHi up to ceil(((mHi + 1) L - h) / a) - 1.
  auto alongShorter = [&](int64_t start, int sign, int64_t lo, int64_t hi) {
    const int64_t mLo = sign > 0 ? lo - start : start - hi, mHi = sign > 0 ? hi - start : start - lo;
    if (a == 0) {
      if (mLo > 0 || mHi < 0) k1 = k0;
      return;
    }
    if (mLo > 0) k0 = std::max(k0, CeilDiv(mLo * L - h, a));
    if (mHi < a) k1 = std::min(k1, CeilDiv((mHi + 1) * L - h, a));
  };
  if (s.xMajor) {
    alongLonger(x0, s.sx, 0, c.width - 1);
    alongShorter(y0, s.sy, top, bottom - 1);
  } else {
    alongLonger(y0, s.sy, top, bottom - 1);
    alongShorter(x0, s.sx, 0, c.width - 1);
  }
  if (k0 >= k1) return;
  const int64_t m = k0 ? (h + k0 * a) / L : 0;
  const int f = static_cast<int>(a - L + (k0 ? (h + k0 * a) % L : h));
  const int64_t x = x0 + s.sx * (s.xMajor ? k0 : m), y = y0 + s.sy * (s.xMajor ? m : k0);
  const ptrdiff_t w = c.width;
  Step(c.pixels.data() + y * w + x, w, s, f, static_cast<int>(k1 - k0), pen);
}

// A segment that reaches the canvas, marked: held in the bands its rows reach,
// or drawn now. A segment of no length lights nothing.
static inline void PutSegment(Canvas& c, int x0, int y0, int x1, int y1) {
  if (c.held) {
    if (x0 == x1 && y0 == y1) return;
    const int first = std::max(std::min(y0, y1), 0) >> kCanvasBandShift;
    const int last = std::min(std::max(y0, y1), c.height - 1) >> kCanvasBandShift;
    for (int b = first; b <= last; ++b) c.bands[static_cast<size_t>(b)].push_back({x0, y0, x1, y1, c.pen});
  } else if (x0 >= 0 && x1 >= 0 && y0 >= 0 && y1 >= 0 && x0 < c.width && x1 < c.width && y0 < c.height &&
             y1 < c.height) {
    StepOnCanvas(c, x0, y0, x1, y1, c.pen);
  } else {
    StepInRows(c, x0, y0, x1, y1, 0, c.height, c.pen);
  }
}

static void DrawSegment(Canvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t limit = 1 << 20;  // beyond this nothing sensible is on screen
  if (std::llabs(x0) > limit || std::llabs(y0) > limit || std::llabs(x1) > limit ||
      std::llabs(y1) > limit)
    return;
  const int64_t w = c.width, h = c.height;
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= w && x1 >= w) || (y0 >= h && y1 >= h)) return;
  const int ix0 = static_cast<int>(x0), iy0 = static_cast<int>(y0), ix1 = static_cast<int>(x1),
            iy1 = static_cast<int>(y1);
  MarkSegment(c, ix0, iy0, ix1, iy1);
  PutSegment(c, ix0, iy0, ix1, iy1);
}

void MoveTo(Canvas& c, int32_t x, int32_t y) {
  c.penX = x;
  c.penY = y;
}

void LineTo(Canvas& c, int32_t x, int32_t y) {
  c.anyDirty = true;
  DrawSegment(c, c.penX, c.penY, x, y);
  c.penX = x;
  c.penY = y;
}

void Polyline(Canvas& c, const CanvasPoint* points, int count) {
  c.anyDirty = true;
  // Outlines nearly always lie wholly on the canvas: one check for all of them.
  uint32_t outside = 0;
  for (int i = 0; i < count; ++i)
    outside |= static_cast<uint32_t>(points[i].x >= c.width) | static_cast<uint32_t>(points[i].y >= c.height) |
               static_cast<uint32_t>(points[i].x < 0) | static_cast<uint32_t>(points[i].y < 0);
  if (!outside) {
    for (int i = 1; i < count; ++i) {
      MarkSegment(c, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
      PutSegment(c, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
    return;
  }
  for (int i = 1; i < count; ++i)
    DrawSegment(c, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void HoldCanvasDrawing(Canvas& c) { c.held = true; }

void DrawHeldCanvas(Canvas& c) {
  if (!c.held) return;
  c.held = false;
  const int count = static_cast<int>(c.bands.size());
  for (int i = 0; i < count; ++i) {
    const int b = c.bandsUpward ? count - 1 - i : i;
    std::vector<HeldStroke>& band = c.bands[static_cast<size_t>(b)];
    const int top = b << kCanvasBandShift, bottom = std::min(top + (1 << kCanvasBandShift), c.height);
    for (const HeldStroke& k : band) {
      if (k.x0 == k.x1 && k.y0 == k.y1)
        c.pixels[static_cast<size_t>(k.y0) * c.width + k.x0] = k.colour;
      else if (std::min(k.y0, k.y1) >= top && std::max(k.y0, k.y1) < bottom && std::min(k.x0, k.x1) >= 0 &&
               std::max(k.x0, k.x1) < c.width)
        StepOnCanvas(c, k.x0, k.y0, k.x1, k.y1, k.colour);
      else
        StepInRows(c, k.x0, k.y0, k.x1, k.y1, top, bottom, k.colour);
    }
    band.clear();
  }
  c.bandsUpward = !c.bandsUpward;
}
