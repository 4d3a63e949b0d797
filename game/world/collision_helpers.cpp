// Collision geometry: ship hulls, outline and hull edge tests.
#include <cmath>

#include "game/world/world.h"

// Each hull corner is one of the first three points of the ship's bounding-box shape, rotated by
// the heading and moved to the ship's centre; a point the shape lacks becomes the centre itself.
void ComputeHull(GameWindow& g, int p) {
  Player& s = g.players.players[p];
  const Shape& box = g.gfx.shipBBox;
  const float c = std::cos(s.heading), sn = std::sin(s.heading);
  for (int k = 0; k < 3; ++k) {
    const bool loaded = k < static_cast<int>(box.points.size());
    const float bx = loaded ? static_cast<float>(box.points[k].x) : 0;
    const float by = loaded ? static_cast<float>(box.points[k].y) : 0;
    s.hullPoints[k] = {c * bx - sn * by + s.x, c * by + sn * bx + s.y};
  }
  // The nonzero flag makes EnsureHull skip recomputing the hull while the flag stays set.
  s.hullReady = -1;
}

void EnsureHull(GameWindow& g, int p) {
  if (!g.players.players[p].hullReady) ComputeHull(g, p);
}

bool SegmentCrossesHull(float ax, float ay, float bx, float by, const Player& s) {
  for (int e = 0; e < 3; ++e) {
    const HullPoint& h0 = s.hullPoints[e];
    // The modulo closes the triangle: edge 2 runs from corner 2 back to corner 0.
    const HullPoint& h1 = s.hullPoints[(e + 1) % 3];
    if (SegmentsCrossTest(ax, ay, bx, by, h0.x, h0.y, h1.x, h1.y)) return true;
  }
  return false;
}

// Edge e joins points e and e + 1, so the outline must hold closeIndex + 1 points.
bool OutlineCrossesHull(const CanvasPoint* outline, int closeIndex, const Player& s) {
  for (int e = 0; e < closeIndex; ++e) {
    const CanvasPoint& a = outline[e];
    const CanvasPoint& b = outline[e + 1];
    if (SegmentCrossesHull(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                           static_cast<float>(b.y), s))
      return true;
  }
  return false;
}

// Both hulls must be current, so callers run EnsureHull or ComputeHull first.
bool HullsCross(const Player& p, const Player& q) {
  for (int e = 0; e < 3; ++e) {
    const HullPoint& a = p.hullPoints[e];
    const HullPoint& b = p.hullPoints[(e + 1) % 3];
    if (SegmentCrossesHull(a.x, a.y, b.x, b.y, q)) return true;
  }
  return false;
}
