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

static uint32_t TextColour(const Graphics& x, const TextObject& t) {
  switch (t.colourMode) {
    case 1: return static_cast<uint32_t>(x.rainbowRgb[x.cycleFast]);
    case 2: return static_cast<uint32_t>(x.rainbowRgb[x.cycleSlow]);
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
