// The gravity sources drawn faintly in a game: a ring per source, larger for
// a stronger one, dashed for one that pushes; hidden by the preference.
#include "common/preferences.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

constexpr uint32_t kFaint = 0x404040;

// The canvas as each event pass showed it: the shutdown at --frames clears it.
struct ShownPicture : HeadlessPlatform {
  std::vector<uint32_t> pixels;
  bool PumpEvents() override {
    pixels = canvas.pixels;
    return HeadlessPlatform::PumpEvents();
  }
};

// Pixels of the faint colour within a box around (x, y).
int FaintAround(const ShownPicture& p, float x, float y, int half) {
  int n = 0;
  for (int py = static_cast<int>(y) - half; py <= static_cast<int>(y) + half; ++py)
    for (int px = static_cast<int>(x) - half; px <= static_cast<int>(x) + half; ++px)
      if (px >= 0 && py >= 0 && px < p.canvas.width && py < p.canvas.height)
        n += p.pixels[static_cast<size_t>(py) * static_cast<size_t>(p.canvas.width) + static_cast<size_t>(px)] == kFaint;
  return n;
}

TEST(GravitySources, RingsShowInAGravityGameUnlessSwitchedOff) {
  for (const bool visible : {true, false}) {
    TestWindow t;
    t.folder.Write("zarvo.ini", "Default.Controls\r\nTwinWells.cfg\r\n1\r\n1\r\nFalse\r\nFalse\r\nFalse\r\n100\r\n0\r\n");
    if (!visible) t.folder.Write("Preferences.txt", "gravity.sources = off\n");
    ShownPicture shown;
    std::string error;
    shown.Open(PlatformOptions{}, error);
    t.g.platform = &shown;
    ASSERT_TRUE(shown.ParseScript("30 press SPACE\n", error)) << error;
    t.g.options.commandLine = "notest";
    t.g.options.frames = 200;
    RunGameProgram(t.g);
    const std::vector<GravitySource>& sources = t.g.world.gravity.sources;
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(GravitySourcesShown(t.g), visible);
    int rings[3];
    for (int i = 0; i < 3; ++i) rings[i] = FaintAround(shown, sources[i].x, sources[i].y, 30);
    if (!visible) {
      EXPECT_EQ(rings[0] + rings[1] + rings[2], 0);
      continue;
    }
    // The two wells pull alike; the weaker repeller between them is smaller and dashed.
    EXPECT_GT(rings[0], 40);
    EXPECT_NEAR(rings[0], rings[1], rings[0] / 5);
    EXPECT_LT(rings[2], rings[0] * 2 / 3);
    EXPECT_GT(GravitySourceRadius(sources, 0, 1.0f), GravitySourceRadius(sources, 2, 1.0f));
  }
}

}  // namespace
