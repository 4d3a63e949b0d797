// The 256-entry rainbow palette: red, orange, yellow, green, cyan, blue, magenta, back towards red.
#include <algorithm>

#include "common/rounding.h"
#include "game/graphics/graphics.h"

void BuildRainbowPalette(GameWindow& g) {
  // Change of red, green and blue over each of the seven segments.
  static const float kSegmentChange[7][3] = {
      {0, 150, 0}, {0, 105, 0}, {-255, 0, 0}, {0, 0, 255}, {0, -255, 0}, {255, 0, 0}, {0, 0, -255}};
  const float length = 256.0f / 7.0f;
  float rgb[3] = {255, 0, 0};
  float step[3] = {0, 0, 0};
  int segment = 0;
  float counter = length + 1;
  Graphics& x = g.gfx;
  for (int i = 0; i < kPaletteSize; ++i) {
    int32_t part[3];
    for (int k = 0; k < 3; ++k) {
      rgb[k] = std::clamp(rgb[k] + step[k], 0.0f, 255.0f);
      part[k] = RoundHalfEven(rgb[k]);
      x.rainbowParts[i][k] = static_cast<int16_t>(part[k]);
    }
    x.rainbowRgb[i] = part[0] + 256 * part[1] + 65536 * part[2];
    counter += 1;
    // The first segment's step takes effect from entry 1 on.
    if (counter > length && segment < 7) {
      counter = 0;
      for (int k = 0; k < 3; ++k) step[k] = kSegmentChange[segment][k] / length;
      ++segment;
    }
  }
  g.platform->Sleep(500);
  ClearCanvas(g.platform->canvas);
}
