// Text objects: 51 slots of laid-out text with position, size, colour and lifetime.
#include <algorithm>

#include "common/rounding.h"
#include "game/graphics/graphics.h"

static bool ValidSlot(int slot) { return slot >= 0 && slot < kMaxTextObjects; }

void InitTextSlotNumbers(GameWindow& g) {
  Graphics& x = g.gfx;
  for (int line = 0; line < kHudLines; ++line)
    for (int p = 0; p < kHudPlayers; ++p) x.slotHud[line][p] = static_cast<int16_t>(line * kHudPlayers + p);
  x.slotClock = 20;
  x.slotLogo = 21;
  x.slotMotd = 22;
  x.slotGameOver = 23;
  x.slotCredit = 24;
  for (int i = 0; i < kHighScoreLines; ++i) x.highScoreSlots[i] = static_cast<int16_t>(25 + i);
}

static void DrawGlyphs(GameWindow& g, const TextObject& t, uint32_t colour) {
  Canvas& c = g.platform->canvas;
  SetPenColour(c, colour);
  for (int i = 0; i <= t.lastGlyph; ++i) Polyline(c, t.glyphs[i].points, t.glyphs[i].lastPoint + 1);
}

void EraseTextObject(GameWindow& g, TextObject& t) {
  DrawGlyphs(g, t, 0);
  t.drawn = 0;
}

static std::string UpperCase(const std::string& text) {
  std::string up = text;
  for (char& ch : up)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return up;
}

// Left (or top) edge from the position conventions: -1 centres, otherwise
// absolute pixels or a fraction of the play area.
static int32_t PlaceEdge(float v, bool absolute, float low, float high, float centre, int32_t extent) {
  if (v == -1) return RoundHalfEven(centre - extent / 2.0);
  if (absolute) return RoundHalfEven(v);
  return RoundHalfEven(low + (static_cast<double>(high) - low) * v);
}

static int32_t KeepInside(int32_t pos, int32_t extent, int32_t window) {
  if (pos < 0) return 0;
  if (int64_t{pos} + extent > window) return window - extent;  // pos may be near INT32_MAX
  return pos;
}

void LayoutTextObject(GameWindow& g, int16_t slot, const std::string& text, bool reposition, bool xAbsolute,
                      float x, bool yAbsolute, float y, float size) {
  if (!ValidSlot(slot)) return;
  TextObject& t = g.gfx.textObjects[slot];
  std::string up = UpperCase(text);
  bool changed = reposition || up != t.text;
  if (changed) {
    t.redrawTimer = 51;  // redraw at the next update
    // A hidden text may still be on screen until the next update erases it;
    // erase it now, before its glyphs are replaced.
    if (t.inUse && (t.visible || t.drawn)) EraseTextObject(g, t);
    if (up.size() > kMaxTextLength) up.resize(kMaxTextLength);
    t.text = up;
    t.lastGlyph = static_cast<int16_t>(up.size() - 1);
  }
  bool sizeGiven = size != -1;
  if (sizeGiven) t.size = size;
  if (!sizeGiven && !changed) return;

  LayoutText(g, t.text, t.size, t.glyphs, t.width, t.height);
  const PlayArea& a = g.area;
  if (reposition) {
    t.x = PlaceEdge(x, xAbsolute, a.playLeft, a.playRight, a.playCentreX, t.width);
    t.y = PlaceEdge(y, yAbsolute, a.playTop, a.playBottom, a.playCentreY, t.height);
  }
  const Canvas& c = g.platform->canvas;
  t.x = KeepInside(t.x, t.width, c.width);
  t.y = KeepInside(t.y, t.height, c.height);
  for (int i = 0; i <= t.lastGlyph; ++i)
    for (int k = 0; k <= t.glyphs[i].lastPoint; ++k) {
      t.glyphs[i].points[k].x += t.x;
      t.glyphs[i].points[k].y += t.y;
    }
}

bool CreateTextObject(GameWindow& g, int16_t& slot, const std::string& text, bool xAbsolute, float x,
                      bool yAbsolute, float y, float size, int32_t lifetime, int32_t colour,
                      int16_t colourMode) {
  if (slot == -1) {
    for (int s = kFirstDynamicSlot; s < kMaxTextObjects && slot == -1; ++s)
      if (!g.gfx.textObjects[s].inUse) slot = static_cast<int16_t>(s);
    if (slot == -1) return false;
  }
  if (!ValidSlot(slot)) return false;
  LayoutTextObject(g, slot, text, true, xAbsolute, x, yAbsolute, y, size);
  TextObject& t = g.gfx.textObjects[slot];
  t.lifetime = t.lifeLeft = static_cast<float>(lifetime);
  t.colour = colour;
  t.colourMode = colourMode;
  t.visible = -1;
  t.inUse = -1;
  return true;
}

void SetTextObjectText(GameWindow& g, int16_t slot, const std::string& text) {
  LayoutTextObject(g, slot, text, false, false, -1, false, -1, -1);
}

// A hidden text can still be on screen (drawn) until the next update; it is
// erased here as well so that no stale glyphs stay behind.
void RemoveTextObject(GameWindow& g, int16_t slot) {
  if (!ValidSlot(slot)) return;
  TextObject& t = g.gfx.textObjects[slot];
  if (slot >= kFirstDynamicSlot) {
    if (t.inUse && (t.visible || t.drawn)) EraseTextObject(g, t);
    t.inUse = 0;
  } else {
    if (t.visible || t.drawn) EraseTextObject(g, t);
    t.visible = 0;
  }
}

// The gap is twice the lower text's size factor, in pixels. A lower text that
// is already on screen is erased before it moves.
void PlaceTextBelow(GameWindow& g, int16_t upper, int16_t lower) {
  if (!ValidSlot(upper) || !ValidSlot(lower)) return;
  const TextObject& u = g.gfx.textObjects[upper];
  TextObject& t = g.gfx.textObjects[lower];
  int32_t dy = RoundHalfEven(u.y + u.height + 2.0 * t.size - t.y);
  if (dy == 0) return;
  if (t.drawn) EraseTextObject(g, t);
  for (int i = 0; i <= t.lastGlyph; ++i)
    for (int k = 0; k <= t.glyphs[i].lastPoint; ++k) t.glyphs[i].points[k].y += dy;
  t.y += dy;
}

void ClearAllTextObjects(GameWindow& g) {
  for (int slot = 0; slot < kMaxTextObjects; ++slot) {
    RemoveTextObject(g, static_cast<int16_t>(slot));
    TextObject& t = g.gfx.textObjects[slot];
    t.inUse = t.visible = t.drawn = 0;
  }
}
