// The gravity sources of the definition in use, drawn faintly each frame
// under the ships: a small ring per source, larger for a stronger one, dashed
// for one that pushes away.
#include <algorithm>
#include <cmath>

#include "common/preferences.h"
#include "common/rounding.h"
#include "game/world/world.h"

namespace {
constexpr uint32_t kFaint = 0x40 | 0x40 << 8 | 0x40 << 16;
constexpr int kSegments = 24;
constexpr float kTwoPi = 6.2831855f;
}  // namespace

float GravitySourceRadius(const std::vector<GravitySource>& sources, size_t i, float pixelScale) {
  float strongest = 0;
  for (const GravitySource& s : sources) strongest = std::max(strongest, std::fabs(s.strength));
  const float share = strongest > 0 ? std::fabs(sources[i].strength) / strongest : 0;
  return (6.0f + 14.0f * share) * std::max(pixelScale, 0.25f);
}

bool GravitySourcesShown(const GameWindow& g) {
  return g.settings.style.gravityOn && PreferenceOn(g.settings.prefs, "gravity.sources", true);
}

void DrawGravitySources(GameWindow& g) {
  if (!GravitySourcesShown(g)) return;
  const std::vector<GravitySource>& sources = g.world.gravity.sources;
  Canvas& c = g.platform->canvas;
  SetPenColour(c, kFaint);
  for (size_t i = 0; i < sources.size(); ++i) {
    const GravitySource& s = sources[i];
    const float r = GravitySourceRadius(sources, i, g.area.pixelScale);
    const bool pushes = s.strength < 0;
    for (int k = 0; k < kSegments; ++k) {
      if (pushes && k % 2) continue;  // dashed: every other segment
      const float a0 = kTwoPi * static_cast<float>(k) / kSegments, a1 = kTwoPi * static_cast<float>(k + 1) / kSegments;
      MoveTo(c, RoundHalfEven(s.x + r * std::sin(a0)), RoundHalfEven(s.y - r * std::cos(a0)));
      LineTo(c, RoundHalfEven(s.x + r * std::sin(a1)), RoundHalfEven(s.y - r * std::cos(a1)));
    }
  }
}
