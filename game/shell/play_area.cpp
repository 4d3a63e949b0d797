// The play-area rectangle inside the window, and the forcefield border.
#include <algorithm>

#include "common/rounding.h"
#include "game/shell/shell.h"

// The largest rectangle of the fitting aspect whose width is the window width
// minus whole pixels, centred both ways. Comparisons are made in single
// precision on purpose: the whole-pixel steps depend on it.
void ComputePlayArea(GameWindow& g) {
  PlayArea& a = g.area;
  const int ww = g.platform->canvas.width, wh = g.platform->canvas.height;
  a.windowWidth = ww;
  a.windowHeight = wh;
  float w = static_cast<float>(ww), h = static_cast<float>(wh);
  const float aspect = a.fitAspect;
  while (static_cast<float>(w / aspect) < h && h > 0) h -= 1;
  while (static_cast<float>(aspect * h) < w && w > 0) w -= 1;
  h = w / aspect;
  a.playLeft = 0;
  a.playTop = 0;
  a.playRight = w;
  a.playBottom = h;
  float dx = (static_cast<float>(ww) - w) / 2;
  a.playLeft += dx;
  a.playRight += dx;
  float dy = (static_cast<float>(wh) - (a.playBottom - a.playTop)) / 2;
  a.playTop += dy;
  a.playBottom += dy;
  a.playCentreX = (a.playLeft + a.playRight) / 2;
  a.playCentreY = (a.playTop + a.playBottom) / 2;
  a.playWidth = a.playRight - a.playLeft;
  a.playHeight = a.playBottom - a.playTop;
  if (ww > 0) a.panPerPixel = RoundHalfEven(16000.0 / ww);
  a.pixelScale = (a.playRight - a.playLeft) / 1280.0f;
}

// Fades a side's flash and keeps an idle side flickering between 0.15 and 0.25.
static uint32_t SideColour(GameWindow& g, float& flash) {
  flash -= g.area.frameScale * 0.0025f;
  if (flash < 0.1f) flash = 0.15f + 0.1f * Rnd(g);
  const GameStyle& st = g.settings.style;
  auto part = [&](int16_t c) { return static_cast<uint32_t>(std::clamp(RoundHalfEven(flash * c), 0, 255)); };
  return part(st.forcefieldRed) | part(st.forcefieldGreen) << 8 | part(st.forcefieldBlue) << 16;
}

void DrawBorder(GameWindow& g) {
  PlayArea& a = g.area;
  Canvas& c = g.platform->canvas;
  const int32_t l = RoundHalfEven(a.playLeft + 2), t = RoundHalfEven(a.playTop + 2);
  const int32_t r = RoundHalfEven(a.playRight - 2), b = RoundHalfEven(a.playBottom - 2);
  uint32_t top = SideColour(g, a.edgeFlashTop), right = SideColour(g, a.edgeFlashRight);
  uint32_t bottom = SideColour(g, a.edgeFlashBottom), left = SideColour(g, a.edgeFlashLeft);
  MoveTo(c, l, t);
  SetPenColour(c, top);
  LineTo(c, r, t);
  SetPenColour(c, right);
  LineTo(c, r, b);
  SetPenColour(c, bottom);
  LineTo(c, l, b);
  SetPenColour(c, left);
  LineTo(c, l, t);
}
