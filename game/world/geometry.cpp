// Segment tests shared by collisions, spawning and races; outline scaling of junk and enemy kinds.
#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "game/world/world.h"

// Proper crossing of the open segments AB and CD: touching at an end point or
// overlapping along one line does not count.
bool SegmentsCrossTest(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
  float den = (cy - dy) * (bx - ax) - (cx - dx) * (by - ay);
  if (den == 0) return false;
  float u = ((cy - ay) * (bx - ax) - (cx - ax) * (by - ay)) / den;
  float t = ((cx - ax) * (cy - dy) - (cy - ay) * (cx - dx)) / den;
  return u > 0 && u < 1 && t > 0 && t < 1;
}

bool SegmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, float& px,
                   float& py) {
  const float den = (cy - dy) * (bx - ax) - (cx - dx) * (by - ay);
  if (den == 0) return false;
  const float u = ((cy - ay) * (bx - ax) - (cx - ax) * (by - ay)) / den;
  const float t = ((cx - ax) * (cy - dy) - (cy - ay) * (cx - dx)) / den;
  if (!(u > 0 && u < 1 && t > 0 && t < 1)) return false;
  px = ax + t * (bx - ax);
  py = ay + t * (by - ay);
  return true;
}

float ScaleOutline(CanvasPoint* points, int last, float scale) {
  double radius = 0;
  for (int j = 0; j <= last; ++j) {
    CanvasPoint& v = points[j];
    v.x = RoundHalfEven(static_cast<double>(scale) * v.x);
    v.y = RoundHalfEven(static_cast<double>(scale) * v.y);
    radius = std::max(radius, std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y));
  }
  return static_cast<float>(radius + 2);
}
