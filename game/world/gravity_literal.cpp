// The gravity field by the plain per-pixel loop in double precision: the
// reference the fast build is checked and timed against.
#include <algorithm>
#include <cmath>

#include "game/world/world.h"

double ComputeGravityFieldLiteral(const std::vector<GravitySource>& sources, float width, float height, Gravity& m) {
  // Rows per column (H + 1): the table is stored column by column, so cell (column, row) sits at
  // column * rows + row.
  const int32_t rows = m.height + 1;
  // The table is zeroed first because the loop below adds to each cell, and cells beyond the given
  // width or height are left at zero.
  std::fill(m.gx.begin(), m.gx.end(), 0.0f);
  std::fill(m.gy.begin(), m.gy.end(), 0.0f);
  double maxFactor = 0;
  int32_t column = 0;
  for (double px = 0; px <= width; px += 1, ++column) {
    int32_t row = 0;
    for (double py = 0; py <= height; py += 1, ++row) {
      double sumX = 0, sumY = 0;
      for (const GravitySource& s : sources) {
        double dx = s.x - px, dy = s.y - py;
        const double d = std::sqrt(dx * dx + dy * dy);
        // At a source's own pixel the direction is zero; a constant source still counts its
        // strength toward maxFactor there.
        if (d > 0) {
          dx /= d;
          dy /= d;
        } else {
          dx = dy = 0;
        }
        // The divisor comes from the falloff: 1, d squared, or d. For example, strength 100 at d =
        // 10 with inverse square gives F = 1.
        const double D = s.falloff == kFalloffConstant ? 1 : s.falloff == kFalloffInverseSquare ? d * d : d;
        if (D > 0) {
          const double F = s.strength / D;
          dx *= F;
          dy *= F;
          if (F > maxFactor) maxFactor = F;
        }
        sumX += dx;
        sumY += dy;
      }
      // The pixel loop may run past the sized table; those pixels are computed but not stored.
      if (column <= m.width && row <= m.height) {
        const size_t at = static_cast<size_t>(column) * rows + row;
        m.gx[at] = static_cast<float>(m.gx[at] + sumX);
        m.gy[at] = static_cast<float>(m.gy[at] + sumY);
      }
    }
  }
  return maxFactor;
}
