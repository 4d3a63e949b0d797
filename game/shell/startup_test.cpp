// The visible self-test of the text drawing before play.
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"

// Eleven rows of size-5 text in slow rainbow colours run through every glyph,
// 32 codes at a time.
void StartupTextTest(GameWindow& g) {
  constexpr int kRows = 11;
  constexpr int kSteps = 97;
  int16_t slots[kRows];
  float top = 0;
  for (int i = 0; i < kRows; ++i) {
    slots[i] = -1;
    if (!CreateTextObject(g, slots[i], "TESTING: PLEASE WAIT", true, g.area.playLeft, true, top, 5.0f, 0, 0, 2))
      ShutDown(g);
    const TextObject& t = g.gfx.textObjects[slots[i]];
    top = static_cast<float>(t.y + t.height);
  }
  for (int k = 1; k <= kSteps; ++k) {
    const int first = k == kSteps ? 97 : 2 * k;
    std::string text(kMaxTextLength, ' ');
    for (int i = 0; i < kMaxTextLength; ++i) text[i] = static_cast<char>(first + i);  // codes above 127 draw glyph 127
    for (int16_t slot : slots) SetTextObjectText(g, slot, text);
    g.area.frameScale = 10;
    UpdateTextObjects(g);
    DoEvents(g);
    g.platform->Sleep(10);
  }
  for (int16_t slot : slots) {
    RemoveTextObject(g, slot);
    TextObject& t = g.gfx.textObjects[slot];
    t.x = t.y = 0;
    t.text.clear();
    t.lastGlyph = -1;
  }
}
