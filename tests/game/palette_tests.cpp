// The rainbow palette and the starfield.
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {
int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
}  // namespace

TEST(RainbowPalette, RunsRedOrangeYellowGreenCyanBlueMagenta) {
  TestWindow t(false, 320, 240);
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
  for (int i = 0; i < kPaletteSize; ++i)
    ASSERT_EQ(x.rainbowRgb[i], Rgb(x.rainbowParts[i][0], x.rainbowParts[i][1], x.rainbowParts[i][2])) << i;
}

TEST(Stars, OneMoreStarThanTheCountInsideThePlayArea) {
  for (int count : {0, -5, 100}) {
    TestWindow t(false, 1600, 900);
    ComputePlayArea(t.g);
    BuildRainbowPalette(t.g);
    t.g.settings.ini.starCount = count;
    ScatterStars(t.g);
    const Graphics& x = t.g.gfx;
    ASSERT_EQ(x.stars.size(), static_cast<size_t>(std::max(count, 0) + 1)) << count;
    for (const Star& s : x.stars) {
      EXPECT_GE(s.x, 200);
      EXPECT_LE(s.x, 1400);
      EXPECT_GE(s.y, 0);
      EXPECT_LE(s.y, 900);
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
  TwinkleStars(t.g);  // 60: not yet
  EXPECT_EQ(GetCanvasPixel(c, star.x, star.y), 0u);
  TwinkleStars(t.g);  // 120: twinkle
  uint32_t lit = GetCanvasPixel(c, star.x, star.y);
  EXPECT_GE(lit, static_cast<uint32_t>(star.colour * 0.75) - 1);
  EXPECT_LE(lit, static_cast<uint32_t>(star.colour));
  EXPECT_EQ(t.g.gfx.starTimer, 0);

  // A 250 ms frame: one twinkle (one random factor drawn), the timer back to 0.
  t.g.area.frameScale = 250;
  RandomState before = t.g.rng;
  TwinkleStars(t.g);
  EXPECT_EQ(t.g.gfx.starTimer, 0);
  auto probe = std::make_unique<GameWindow>();
  probe->rng = before;
  Rnd(*probe);
  EXPECT_EQ(t.g.rng.state, probe->rng.state);
}
