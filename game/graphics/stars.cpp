// The background starfield: coloured pixels scattered over the play area that twinkle.
#include <algorithm>

#include "common/rounding.h"
#include "game/graphics/graphics.h"

void ScatterStars(GameWindow& g) {
  Randomize(g);
  const PlayArea& a = g.area;
  Graphics& x = g.gfx;
  x.stars.resize(static_cast<size_t>(std::max(0, g.settings.ini.starCount)) + 1);
  for (Star& s : x.stars) {
    s.x = RoundHalfEven(a.playLeft + static_cast<double>(Rnd(g)) * a.playWidth);
    s.y = RoundHalfEven(a.playTop + static_cast<double>(Rnd(g)) * a.playHeight);
    s.colour = x.rainbowRgb[static_cast<int>(Rnd(g) * 255)];  // entry 255 is never chosen
  }
}

// Ten times per game second every star is set again at a random brightness.
// The factor scales the colour as one 24-bit number, so the channels shift
// against each other and the stars flicker in colour too. Stars are never
// erased; outlines erased in black may cut them until the next twinkle.
void TwinkleStars(GameWindow& g) {
  Graphics& x = g.gfx;
  x.starTimer += g.area.frameScale;
  if (x.starTimer <= 100) return;
  x.starTimer = 0;
  const double f = 0.75 + 0.25 * Rnd(g);
  Canvas& c = g.platform->canvas;
  for (const Star& s : x.stars) SetCanvasPixel(c, s.x, s.y, static_cast<uint32_t>(RoundHalfEven(f * s.colour)));
}
