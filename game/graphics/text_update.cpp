// The per-frame update of the text objects: colour cycles, redraws, lifetimes.
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"

static int16_t AdvanceCycle(int16_t cycle, double step) {
  int32_t v = cycle + RoundHalfEven(step);
  v %= kPaletteSize;
  if (v < 0) v += kPaletteSize;
  return static_cast<int16_t>(v);
}

namespace {

double LinearChannel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Relative luminance of a colour (red in the lowest byte), 0 black .. 1 white.
double Luminance(double r, double g, double b) {
  return 0.2126 * LinearChannel(r / 255) + 0.7152 * LinearChannel(g / 255) + 0.0722 * LinearChannel(b / 255);
}

}  // namespace

// The rainbow's blues are too dark for text on black; such a colour is mixed
// with white in 1/32 steps until it reaches the brightness of pure red, so its
// hue stays and every text stays readable (a contrast of at least 5:1).
uint32_t ReadableTextColour(uint32_t rgb) {
  const double r = rgb & 0xFF, g = rgb >> 8 & 0xFF, b = rgb >> 16 & 0xFF;
  constexpr double kMinLuminance = 0.2126;  // pure red
  for (int step = 0; step < 32; ++step) {
    const double t = step / 32.0;
    const int32_t lr = RoundHalfEven(r + (255 - r) * t), lg = RoundHalfEven(g + (255 - g) * t),
                  lb = RoundHalfEven(b + (255 - b) * t);
    if (Luminance(lr, lg, lb) >= kMinLuminance) return static_cast<uint32_t>(lr | lg << 8 | lb << 16);
  }
  return 0xFFFFFF;
}

// Cycling texts take the palette's colours made readable; stars, weapons and
// explosions keep the palette itself.
static uint32_t TextColour(const Graphics& x, const TextObject& t) {
  switch (t.colourMode) {
    case 1: return ReadableTextColour(static_cast<uint32_t>(x.rainbowRgb[x.cycleFast]));
    case 2: return ReadableTextColour(static_cast<uint32_t>(x.rainbowRgb[x.cycleSlow]));
    default: return static_cast<uint32_t>(t.colour);
  }
}

// Visible texts are redrawn in place every 50 game ms, never erased before a
// redraw. A lifetime counts the game time the text was visible; it is checked
// at the redraw ticks.
void UpdateTextObjects(GameWindow& g) {
  Graphics& x = g.gfx;
  const float frame = g.area.frameScale;
  x.cycleFast = AdvanceCycle(x.cycleFast, 2.0 * frame);
  x.cycleSlow = AdvanceCycle(x.cycleSlow, frame);
  Canvas& c = g.platform->canvas;
  for (int slot = 0; slot < kMaxTextObjects; ++slot) {
    TextObject& t = x.textObjects[slot];
    if (!t.inUse) continue;
    if (!t.visible) {
      if (t.drawn) EraseTextObject(g, t);
      continue;
    }
    t.redrawTimer += frame;
    if (t.lifetime > 0) t.lifeLeft -= frame;
    if (t.redrawTimer < 50) continue;
    t.redrawTimer = std::fmod(t.redrawTimer, 50.0f);
    if (t.lifetime > 0 && t.lifeLeft < 0) {
      RemoveTextObject(g, static_cast<int16_t>(slot));
      continue;
    }
    SetPenColour(c, TextColour(x, t));
    for (int i = 0; i <= t.lastGlyph; ++i) Polyline(c, t.glyphs[i].points, t.glyphs[i].lastPoint + 1);
    t.drawn = -1;
  }
}
