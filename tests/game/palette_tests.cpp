// The rainbow palette and the starfield.
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {
// Packs channels with red in the low byte and blue in the high byte, the same layout Luminance
// reads back and the canvas pixels are compared in, so Rgb(255, 0, 0) is 0x0000FF.
int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
}  // namespace

TEST(RainbowPalette, RunsRedOrangeYellowGreenCyanBlueMagenta) {
  TestWindow t(false, 320, 240);
  // A white pixel set beforehand shows whether building the palette clears the canvas; it is
  // expected to read 0 again afterwards.
  SetCanvasPixel(t.platform->canvas, 5, 5, 0xFFFFFF);
  const int64_t start = t.platform->clock;
  BuildRainbowPalette(t.g);
  EXPECT_EQ(t.platform->clock - start, 500);
  EXPECT_EQ(GetCanvasPixel(t.platform->canvas, 5, 5), 0u);
  struct Case {
    int index;
    int32_t rgb;
  } cases[] = {
      {0, Rgb(255, 0, 0)},    {1, Rgb(255, 4, 0)},     {37, Rgb(255, 152, 0)}, {73, Rgb(255, 255, 0)},
      {111, Rgb(0, 255, 0)},  {148, Rgb(0, 255, 255)}, {185, Rgb(0, 0, 255)},  {222, Rgb(255, 0, 255)},
      {255, Rgb(255, 0, 25)},
  };
  const Graphics& x = t.g.gfx;
  for (const Case& c : cases) EXPECT_EQ(x.rainbowRgb[c.index], c.rgb) << c.index;
  // Every one of the kPaletteSize entries must equal its three stored parts repacked, so the two
  // tables cannot drift apart.
  for (int i = 0; i < kPaletteSize; ++i)
    ASSERT_EQ(x.rainbowRgb[i], Rgb(x.rainbowParts[i][0], x.rainbowParts[i][1], x.rainbowParts[i][2])) << i;
}

TEST(Stars, OneMoreStarThanTheCountInsideThePlayArea) {
  // The counts are zero, negative and positive: -5 counts as 0, so each case expects max(count, 0)
  // + 1 stars.
  for (int count : {0, -5, 100}) {
    TestWindow t(false, 1600, 900);
    ComputePlayArea(t.g);
    BuildRainbowPalette(t.g);
    t.g.settings.ini.starCount = count;
    ScatterStars(t.g);
    const Graphics& x = t.g.gfx;
    ASSERT_EQ(x.stars.size(), static_cast<size_t>(std::max(count, 0) + 1)) << count;
    for (const Star& s : x.stars) {
      // In a 1600x900 window the expected play area spans x from 200 to 1400 and the full height.
      EXPECT_GE(s.x, 200);
      EXPECT_LE(s.x, 1400);
      EXPECT_GE(s.y, 0);
      EXPECT_LE(s.y, 900);
      // The search covers only entries 0 to 254, so a star coloured with entry 255 alone would
      // fail.
      EXPECT_NE(std::find(x.rainbowRgb, x.rainbowRgb + 255, s.colour), x.rainbowRgb + 255) << s.colour;
    }
  }
}

TEST(Stars, TwinkleTenTimesPerGameSecondAndOnceInASlowFrame) {
  TestWindow t(false, 640, 480);
  ComputePlayArea(t.g);
  BuildRainbowPalette(t.g);
  t.g.settings.ini.starCount = 20;
  ScatterStars(t.g);
  Canvas& c = t.platform->canvas;
  const Star& star = t.g.gfx.stars[0];

  t.g.area.frameScale = 60;
  // Each call adds frameScale to the timer: 60 is below the threshold, and 120 passes it, after
  // which the timer is expected to be back at 0.
  TwinkleStars(t.g);  // 60: not yet
  EXPECT_EQ(GetCanvasPixel(c, star.x, star.y), 0u);
  TwinkleStars(t.g);  // 120: twinkle
  uint32_t lit = GetCanvasPixel(c, star.x, star.y);
  // The lit pixel must lie between three quarters of the packed colour, less 1 for rounding, and
  // the colour itself.
  EXPECT_GE(lit, static_cast<uint32_t>(star.colour * 0.75) - 1);
  EXPECT_LE(lit, static_cast<uint32_t>(star.colour));
  EXPECT_EQ(t.g.gfx.starTimer, 0);

  // A 250 ms frame: one twinkle (one random factor drawn), the timer back to 0.
  t.g.area.frameScale = 250;
  RandomState before = t.g.rng;
  TwinkleStars(t.g);
  EXPECT_EQ(t.g.gfx.starTimer, 0);
  // Replaying one Rnd call from the saved generator state proves the 250 ms frame drew exactly one
  // random number.
  auto probe = std::make_unique<GameWindow>();
  probe->rng = before;
  Rnd(*probe);
  EXPECT_EQ(t.g.rng.state, probe->rng.state);
}

namespace {

// Relative luminance of a packed colour: each channel is linearised by the sRGB curve, then
// weighted with red in the low byte.
double Luminance(uint32_t rgb) {
  auto lin = [](uint32_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(rgb & 0xFF) + 0.7152 * lin(rgb >> 8 & 0xFF) + 0.0722 * lin(rgb >> 16 & 0xFF);
}

}  // namespace

// Cycling texts never take the rainbow's dark blues as they are: every entry
// drawn as text is at least as bright as pure red, keeps its hue (only mixed
// with white), and the palette itself stays as stars and effects use it.
TEST(RainbowPalette, CyclingTextsStayReadableOnBlack) {
  TestWindow t(true, 1280, 960);
  ComputePlayArea(t.g);
  BuildRainbowPalette(t.g);
  LoadFont(t.g);
  ScaleFont(t.g);
  Graphics& x = t.g.gfx;
  const double red = Luminance(0x0000FF);
  for (int i = 0; i < kPaletteSize; ++i) {
    const uint32_t entry = static_cast<uint32_t>(x.rainbowRgb[i]);
    const uint32_t text = ReadableTextColour(entry);
    EXPECT_GE(Luminance(text), red) << i;
    for (int k = 0; k < 3; ++k) EXPECT_GE(text >> (8 * k) & 0xFF, entry >> (8 * k) & 0xFF) << i;
    if (Luminance(entry) >= red) {
      EXPECT_EQ(text, entry) << i;
    }
  }
  // Drawn: "EXIT ZARVO?" in fast cycling colours at the palette's pure blue.
  x.cycleFast = 185;
  ASSERT_EQ(x.rainbowRgb[185], Rgb(0, 0, 255));
  t.g.area.frameScale = 0;
  int16_t slot = -1;
  ASSERT_TRUE(CreateTextObject(t.g, slot, "Exit zarvo?", false, -1, false, -1, 3.0f, 0, 0xFFFFFF, 1));
  UpdateTextObjects(t.g);
  int lit = 0;
  for (uint32_t p : t.platform->canvas.pixels) {
    if (p == 0) continue;
    ++lit;
    EXPECT_GE(Luminance(p), red);
    // Stops at the first dark pixel so a failure reports once rather than for every pixel.
    if (Luminance(p) < red) break;
  }
  // More than 100 lit pixels shows the text was actually drawn.
  EXPECT_GT(lit, 100);
  EXPECT_EQ(x.rainbowRgb[185], Rgb(0, 0, 255));
}
