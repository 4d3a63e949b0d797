// The window's persistent drawing surface: 32-bit pixels, red in the low byte.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kCanvasTileShift = 6;
constexpr int kCanvasTile = 1 << kCanvasTileShift;  // side of a change-tracking tile, in pixels

enum : uint8_t { kTileUnshown = 1, kTileUnhashed = 2, kTileChanged = kTileUnshown | kTileUnhashed, kTileStripsUnhashed = 4 };
constexpr int kCanvasStripShift = 3;  // a tile's rows in strips of 8, for the state hash's finer marks

struct CanvasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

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
  // What changed, one byte per tile: kTileUnshown until the window shows it
  // (so that showing uploads and presents only those parts), kTileUnhashed
  // until the online state hash reads it (so that it rehashes only those).
  int tilesX = 0;
  int tilesY = 0;
  std::vector<uint8_t> dirtyTiles;
  // A single pixel set marks, instead of kTileUnhashed, kTileStripsUnhashed
  // and its strip's bit here (a bit per 8-row strip of the tile): twinkling
  // stars touch one strip of a tile, and the hash need read only that.
  std::vector<uint8_t> unhashedStrips;
  bool anyDirty = false;  // false: certainly no tile marked unshown (true may still mean none)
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
// Change tracking: every write above marks the tiles it touched.
void MarkCanvasDirty(Canvas& c, int64_t left, int64_t top, int64_t right, int64_t bottom);  // inclusive, clipped
void MarkAllCanvasDirty(Canvas& c);
// The unshown parts as rectangles (runs of tiles, merged down where rows
// match, clipped to the canvas), and those marks cleared.
std::vector<CanvasRect> TakeDirtyRects(Canvas& c);
// Whether sending these parts one by one costs more than sending the whole
// width x height picture once: each part costs its pixels plus a fixed
// overhead per part (a call to convert and one to send), counted as a tile's
// worth of pixels.
bool ChangedPartsCostMore(const std::vector<CanvasRect>& rects, int width, int height);
