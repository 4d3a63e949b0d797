// The gravity table: its size, the cap on its strength and the look-up every mover uses.
#include "common/rounding.h"
#include "game/world/world.h"

void SizeGravityTable(Gravity& m, int32_t width, int32_t height) {
  m.width = width < 0 ? 0 : width;
  m.height = height < 0 ? 0 : height;
  const size_t cells = static_cast<size_t>(m.width + 1) * static_cast<size_t>(m.height + 1);
  m.gx.resize(cells);
  m.gy.resize(cells);
}

// The cap compares the largest single-source factor (not a summed cell) with a
// quarter of the ship's thrust as it is while the map is built.
float GravityCapScale(const GameWindow& g, double maxFactor) {
  const float limit = g.settings.style.thrustStrength * 0.25f;
  if (maxFactor > limit) return static_cast<float>(limit / maxFactor);
  return 1.0f;
}

void CapGravityMap(GameWindow& g, double maxFactor) {
  const float scale = GravityCapScale(g, maxFactor);
  if (scale != 1.0f) ScaleGravityTable(g.world.gravity, scale);
}

// Every user tests its own bounds first; this guard only keeps a look-up from
// ever reading outside the table (a table of another size, or none at all).
void GravityAt(const GameWindow& g, float x, float y, float& gx, float& gy) {
  const Gravity& m = g.world.gravity;
  const int32_t ix = RoundHalfEven(x), iy = RoundHalfEven(y);
  const size_t at = static_cast<size_t>(ix) * static_cast<size_t>(m.height + 1) + static_cast<size_t>(iy);
  if (ix < 0 || ix > m.width || iy < 0 || iy > m.height || at >= m.gx.size()) {
    gx = gy = 0;
    return;
  }
  gx = m.gx[at];
  gy = m.gy[at];
}
