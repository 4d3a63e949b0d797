// Segment tests shared by collisions, spawning and races.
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
