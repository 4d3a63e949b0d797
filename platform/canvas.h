// The window's persistent drawing surface: 32-bit pixels, red in the low byte.
#pragma once
#include <cstdint>
#include <vector>

struct CanvasPoint {
  int32_t x;
  int32_t y;
};

// Nothing is ever cleared behind the game's back: what is drawn stays until the
// game draws over it or clears the whole canvas.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width * height, row 0 at the top
  uint32_t pen = 0xFFFFFF;       // current line colour, red + 256 * green + 65536 * blue
  int32_t penX = 0;              // current position for LineTo
  int32_t penY = 0;
};

// canvas.cpp
void ResizeCanvas(Canvas& c, int width, int height);  // new size, cleared to black
void ClearCanvas(Canvas& c);
void SetPenColour(Canvas& c, uint32_t rgb);
void SetCanvasPixel(Canvas& c, int32_t x, int32_t y, uint32_t rgb);
uint32_t GetCanvasPixel(const Canvas& c, int32_t x, int32_t y);  // 0 outside
// Lines leave out their end point, like a one-pixel pen on a window, so a
// closed outline that repeats its first point draws each corner exactly once.
void MoveTo(Canvas& c, int32_t x, int32_t y);
void LineTo(Canvas& c, int32_t x, int32_t y);
void Polyline(Canvas& c, const CanvasPoint* points, int count);
