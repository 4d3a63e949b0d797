// Software line and pixel drawing into the persistent canvas.
#include "platform/canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

void ResizeCanvas(Canvas& c, int width, int height) {
  c.width = std::max(0, width);
  c.height = std::max(0, height);
  c.pixels.assign(static_cast<size_t>(c.width) * c.height, 0);
  c.tilesX = (c.width + kCanvasTile - 1) / kCanvasTile;
  c.tilesY = (c.height + kCanvasTile - 1) / kCanvasTile;
  c.dirtyTiles.assign(static_cast<size_t>(c.tilesX) * c.tilesY, 0);
  c.unhashedStrips.assign(c.dirtyTiles.size(), 0);
  MarkAllCanvasDirty(c);
}

void ClearCanvas(Canvas& c) {
  std::fill(c.pixels.begin(), c.pixels.end(), 0u);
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
  c.pixels[static_cast<size_t>(y) * c.width + x] = rgb & 0xFFFFFF;
  const size_t t = static_cast<size_t>(y >> kCanvasTileShift) * c.tilesX + (x >> kCanvasTileShift);
  if (t < c.unhashedStrips.size()) {
    c.dirtyTiles[t] |= kTileUnshown | kTileStripsUnhashed;
    c.unhashedStrips[t] |= static_cast<uint8_t>(1u << ((y & (kCanvasTile - 1)) >> kCanvasStripShift));
  } else {
    c.dirtyTiles[t] = kTileChanged;
  }
  c.anyDirty = true;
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

// Marks the tiles of the four corners of a box on the canvas. A short
// segment (under a tile each way) lies in at most two tiles each way: those
// of its box's corners, no loops. Takes the tile marks' address and row
// length as values: the byte stores could otherwise alias the canvas's fields
// and force them to be read again.
static inline void MarkTileCorners(uint8_t* tiles, ptrdiff_t tilesX, int xa, int ya, int xb, int yb) {
  uint8_t* row0 = tiles + (ya >> kCanvasTileShift) * tilesX;
  uint8_t* row1 = tiles + (yb >> kCanvasTileShift) * tilesX;
  const int col0 = xa >> kCanvasTileShift, col1 = xb >> kCanvasTileShift;
  row0[col0] = row0[col1] = row1[col0] = row1[col1] = kTileChanged;
}

static inline bool ShortSegment(int x0, int y0, int x1, int y1) {
  return std::abs(x1 - x0) < kCanvasTile && std::abs(y1 - y0) < kCanvasTile;
}

// Marks the tiles of a segment that reaches the canvas, its box clamped to
// the canvas. The callers set anyDirty once per call rather than once per segment.
static inline void MarkSegment(Canvas& c, int x0, int y0, int x1, int y1) {
  if (!ShortSegment(x0, y0, x1, y1)) return MarkLongSegment(c, x0, y0, x1, y1);
  MarkTileCorners(c.dirtyTiles.data(), c.tilesX, std::max(std::min(x0, x1), 0), std::max(std::min(y0, y1), 0),
                  std::min(std::max(x0, x1), c.width - 1), std::min(std::max(y0, y1), c.height - 1));
}

// The same for a segment with both ends on the canvas: nothing to clamp.
static inline void MarkSegmentOnCanvas(Canvas& c, uint8_t* tiles, ptrdiff_t tilesX, int x0, int y0, int x1, int y1) {
  if (!ShortSegment(x0, y0, x1, y1)) return MarkLongSegment(c, x0, y0, x1, y1);
  MarkTileCorners(tiles, tilesX, x0, y0, x1, y1);
}

#if defined(__x86_64__)
// The pixels of every short segment, worked out once: for a longer side of L
// steps (1 to 16) and a shorter side of a steps, entry n of steps[L][a] holds
// how far along the longer side and how far across step n's pixel lies, the
// positions Bresenham's stepping below reaches. Entries past the segment's end
// repeat its last pixel, so a short segment is always 16 stores whose
// addresses do not depend on one another, with no loop whose length the
// processor would have to guess (the lengths follow no pattern: one wrong
// guess at each segment's end cost more than its pixels). One multiply-add
// turns four entries into four offsets, hence 16-bit steps and a canvas at
// most kShortStepsWidth wide.
constexpr int kShortSegment = 16;
constexpr int kShortStepsWidth = 32767;
struct ShortSegmentSteps {
  alignas(16) int16_t steps[kShortSegment + 1][kShortSegment + 1][2 * kShortSegment];  // along, across per entry
};

static constexpr ShortSegmentSteps MakeShortSegmentSteps() {
  ShortSegmentSteps t{};
  for (int L = 1; L <= kShortSegment; ++L)
    for (int a = 0; a <= L; ++a) {
      int16_t* e = t.steps[L][a];
      const int fall = a - L;
      int f = (L >> 1) + fall, across = 0;
      for (int n = 0; n < kShortSegment; ++n) {
        e[2 * n] = static_cast<int16_t>(n < L ? n : L - 1);
        e[2 * n + 1] = static_cast<int16_t>(across);
        if (n + 1 < L) {
          if (f >= 0) ++across;
          f += f >= 0 ? fall : a;
        }
      }
    }
  return t;
}
static constexpr ShortSegmentSteps kShortSegmentSteps = MakeShortSegmentSteps();
#endif

// Steps a segment with both ends on the canvas, exactly as Bresenham does,
// without any checks: such a segment never leaves the box of its ends. Short
// ones take the table above where there is one. The rest step along the
// longer side, which moves every time; whether the shorter side moves too is
// decided by the sign of f, taken as a mask (the moves follow no pattern a
// branch predictor could learn, and the mask keeps the chain from one step to
// the next at three operations). f is the error term measured from the
// threshold: with L the longer and a the shorter side, the shorter side moves
// while f >= 0, and f grows by a each step and falls by L when it moves. Both
// orientations take the same code.
static inline void StepOnCanvas(uint32_t* pixels, ptrdiff_t w, uint32_t pen, int x0, int y0, int x1, int y1) {
  const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
  const ptrdiff_t stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? w : -w;
  const bool xMajor = adx >= ady;
  const int L = xMajor ? adx : ady, a = xMajor ? ady : adx;
  uint32_t* p = pixels + y0 * w + x0;
#if defined(__x86_64__)
  if (L <= kShortSegment && w <= kShortStepsWidth) {
    if (L == 0) return;
    const uint32_t along = static_cast<uint16_t>(xMajor ? stepX : stepY);
    const uint32_t across = static_cast<uint16_t>(xMajor ? stepY : stepX);
    const __m128i factors = _mm_set1_epi32(static_cast<int32_t>(along | across << 16));
    const __m128i* e = reinterpret_cast<const __m128i*>(kShortSegmentSteps.steps[L][a]);
    for (int k = 0; k < kShortSegment / 4; ++k) {  // four pixels' offsets at a time
      const __m128i offsets = _mm_madd_epi16(_mm_load_si128(e + k), factors);
      const int64_t low = _mm_cvtsi128_si64(offsets), high = _mm_cvtsi128_si64(_mm_unpackhi_epi64(offsets, offsets));
      p[static_cast<int32_t>(low)] = pen;
      p[low >> 32] = pen;
      p[static_cast<int32_t>(high)] = pen;
      p[high >> 32] = pen;
    }
    return;
  }
#endif
  const ptrdiff_t diag = stepX + stepY, minorBack = xMajor ? -stepY : -stepX;
  const int fall = a - L;
  int f = (L >> 1) + fall;
  for (int n = L; n > 0; --n) {
    *p = pen;
    const int still = f >> 31;  // all ones when the shorter side stays
    f += fall + (still & L);
    p += diag + (minorBack & still);
  }
}

// Cohen-Sutherland style clipping would change which pixels a line hits, so
// far-off lines are clipped only coarsely (to keep the loop bounded) and each
// pixel is range-checked; on-canvas lines step exactly as Bresenham does.
static void DrawSegment(Canvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t limit = 1 << 20;  // beyond this nothing sensible is on screen
  if (std::llabs(x0) > limit || std::llabs(y0) > limit || std::llabs(x1) > limit ||
      std::llabs(y1) > limit)
    return;
  const int64_t w = c.width, h = c.height;
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= w && x1 >= w) || (y0 >= h && y1 >= h)) return;
  MarkSegment(c, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
  if (x0 >= 0 && x1 >= 0 && y0 >= 0 && y1 >= 0 && x0 < w && x1 < w && y0 < h && y1 < h)
    return StepOnCanvas(c.pixels.data(), c.width, c.pen, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                        static_cast<int>(y1));
  int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  const uint32_t pen = c.pen;
  uint32_t* px = c.pixels.data();
  while (x0 != x1 || y0 != y1) {
    if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h) px[y0 * w + x0] = pen;
    int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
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
    uint32_t* const pixels = c.pixels.data();
    const ptrdiff_t w = c.width, tilesX = c.tilesX;
    const uint32_t pen = c.pen;
    uint8_t* const tiles = c.dirtyTiles.data();
    for (int i = 1; i < count; ++i) {
      const CanvasPoint a = points[i - 1], b = points[i];
      MarkSegmentOnCanvas(c, tiles, tilesX, a.x, a.y, b.x, b.y);
      StepOnCanvas(pixels, w, pen, a.x, a.y, b.x, b.y);
    }
    return;
  }
  for (int i = 1; i < count; ++i)
    DrawSegment(c, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}
