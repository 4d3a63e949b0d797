// Fuzz target: font glyphs (Font/*.char.2do) and the layout of a long line.
#include <string>

#include "fuzz/fuzz_harness.h"
#include "game/graphics/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Font/065.char.2do", data, size);
  RunReader([](GameWindow& g) {
    LoadFont(g);
    ScaleFont(g);
    static TextGlyph glyphs[kMaxTextLength];
    int32_t width = 0, height = 0;
    LayoutText(g, std::string(kMaxTextLength, 'A'), 6.0f, glyphs, width, height);
  });
  return 0;
}
