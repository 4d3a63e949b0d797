// Moving outlines: rotate and place a shape, draw it, erase it by drawing it in black.
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"

// Rotates a shape's points by an angle in radians about their origin, moves them by x and y and
// rounds half to even into canvas points. An outline is a polyline of last + 1 points in one pen
// colour, erased by drawing it again in colour 0.
void TransformShape(const ShapePoint* points, int last, float angle, float x, float y, CanvasPoint* out) {
  const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
  for (int i = 0; i <= last; ++i) {
    const double px = points[i].x, py = points[i].y;
    out[i].x = RoundHalfEven(c * px - s * py + x);
    out[i].y = RoundHalfEven(s * px + c * py + y);
  }
}

// out must hold shape.last + 1 points; for a closed shape the last point repeats the first, so the
// polyline ends where it began.
void TransformShape(const Shape& shape, float angle, float x, float y, CanvasPoint* out) {
  TransformShape(shape.points.data(), shape.last, angle, x, y, out);
}

void DrawOutline(GameWindow& g, const CanvasPoint* points, int last, int32_t colour) {
  Canvas& c = g.platform->canvas;
  SetPenColour(c, static_cast<uint32_t>(colour));
  Polyline(c, points, last + 1);
}

void EraseOutline(GameWindow& g, const CanvasPoint* points, int last) { DrawOutline(g, points, last, 0); }
