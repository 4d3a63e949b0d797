// The window's persistent drawing surface: 32-bit pixels, red in the low byte.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kCanvasTileShift = 6;
constexpr int kCanvasTile = 1 << kCanvasTileShift;  // side of a change-tracking tile, in pixels

enum : uint8_t { kTileUnshown = 1, kTileUnhashed = 2, kTileChanged = kTileUnshown | kTileUnhashed };

struct CanvasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct CanvasPoint {
  int32_t x;
  int32_t y;
};

// Held drawing waits in bands of this many rows (a power of two): one band of
// a 1920-pixel canvas is 480 KB, which the second-level cache keeps while the
// band is drawn.
constexpr int kCanvasBandShift = 6;

// A segment or a pixel waiting to be drawn; a pixel has both ends the same.
struct HeldStroke {
  int32_t x0, y0, x1, y1;
  uint32_t colour;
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
  bool anyDirty = false;  // false: certainly no tile marked unshown (true may still mean none)
  // While held, segments and pixels mark their tiles at once but wait in the
  // bands of rows they reach, each band's in the order they came.
  bool held = false;
  bool bandsUpward = false;  // the next drawing of the bands goes bottom to top
  std::vector<std::vector<HeldStroke>> bands;
};

// canvas.cpp
void ResizeCanvas(Canvas& c, int width, int height);  // new size, cleared to black
void ClearCanvas(Canvas& c);  // drops what is held: it would be cleared anyway
void SetPenColour(Canvas& c, uint32_t rgb);
void SetCanvasPixel(Canvas& c, int32_t x, int32_t y, uint32_t rgb);
uint32_t GetCanvasPixel(const Canvas& c, int32_t x, int32_t y);  // 0 outside
// Lines leave out their end point, like a one-pixel pen on a window, so a
// closed outline that repeats its first point draws each corner exactly once.
void MoveTo(Canvas& c, int32_t x, int32_t y);
void LineTo(Canvas& c, int32_t x, int32_t y);
void Polyline(Canvas& c, const CanvasPoint* points, int count);
// A frame's drawing, held and then drawn a band of rows at a time, touches
// each band's cache lines together instead of all over the canvas; the bands
// go top to bottom and bottom to top in turn, so that the next drawing starts
// where the cache still holds the last. Every pixel ends as drawn one by one:
// writes to one pixel keep their order, and a segment crossing bands lights
// the pixels it lights undivided. Nothing may read the pixels while held.
void HoldCanvasDrawing(Canvas& c);
void DrawHeldCanvas(Canvas& c);  // draws what waits and ends the hold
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
