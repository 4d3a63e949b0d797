// Software line and pixel drawing into the persistent canvas.
#include "platform/canvas.h"

#include <algorithm>
#include <cstdlib>

void ResizeCanvas(Canvas& c, int width, int height) {
  c.width = std::max(0, width);
  c.height = std::max(0, height);
  c.pixels.assign(static_cast<size_t>(c.width) * c.height, 0);
}

void ClearCanvas(Canvas& c) { std::fill(c.pixels.begin(), c.pixels.end(), 0u); }

void SetPenColour(Canvas& c, uint32_t rgb) { c.pen = rgb & 0xFFFFFF; }

void SetCanvasPixel(Canvas& c, int32_t x, int32_t y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
  c.pixels[static_cast<size_t>(y) * c.width + x] = rgb & 0xFFFFFF;
}

uint32_t GetCanvasPixel(const Canvas& c, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
  return c.pixels[static_cast<size_t>(y) * c.width + x];
}

// Cohen-Sutherland style clipping would change which pixels a line hits, so
// far-off lines are clipped only coarsely (to keep the loop bounded) and each
// pixel is range-checked; on-screen lines step exactly as Bresenham does.
static void DrawSegment(Canvas& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t limit = 1 << 20;  // beyond this nothing sensible is on screen
  if (std::llabs(x0) > limit || std::llabs(y0) > limit || std::llabs(x1) > limit ||
      std::llabs(y1) > limit)
    return;
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= c.width && x1 >= c.width) ||
      (y0 >= c.height && y1 >= c.height))
    return;
  int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  const uint32_t pen = c.pen;
  uint32_t* px = c.pixels.data();
  const int64_t w = c.width, h = c.height;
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
  DrawSegment(c, c.penX, c.penY, x, y);
  c.penX = x;
  c.penY = y;
}

void Polyline(Canvas& c, const CanvasPoint* points, int count) {
  for (int i = 1; i < count; ++i)
    DrawSegment(c, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}
