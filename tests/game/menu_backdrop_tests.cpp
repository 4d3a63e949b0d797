// The menu over a standing picture: darkened behind its rows while open, and
// the picture exactly as it was once it closes.
#include "game/frontend/frontend.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// The canvas as each event pass showed it: the shutdown at --frames clears it.
struct ShownPicture : HeadlessPlatform {
  std::vector<uint32_t> pixels;
  bool PumpEvents() override {
    pixels = canvas.pixels;
    return HeadlessPlatform::PumpEvents();
  }
};

struct Started : TestWindow {
  ShownPicture shown;
  Started() {
    std::string error;
    shown.Open(PlatformOptions{}, error);
    g.platform = &shown;
    folder.Write("resolution.txt", "1920\n1080\n32\n1920 * 1080 * 32\n");
    g.options.commandLine = "notest";
    EXPECT_TRUE(Form_Load(g));
    Form_Resize(g);
  }
  // Lines through the whole canvas, as a game's lines cross the menu's text.
  void DrawPicture() {
    Canvas& c = shown.canvas;
    for (int y = 0; y < c.height; ++y)
      for (int x = y % 7; x < c.width; x += 7) SetCanvasPixel(c, x, y, 0xFFFFFF);
  }
  void RunMenu(const std::string& keys, int64_t frames) {
    std::string error;
    EXPECT_TRUE(shown.ParseScript(keys, error)) << error;
    g.options.frames = frames;
    g.shell.menuOpen = -1;
    try {
      ShowGameMenu(g);
    } catch (const ProgramExit&) {
    }
    g.shell.menuOpen = 0;
  }
};

TEST(MenuBackdrop, DarkWhileOpenAndThePictureBackWhenClosed) {
  {
    Started t;
    t.DrawPicture();
    const std::vector<uint32_t> before = t.shown.canvas.pixels;
    t.RunMenu("", t.shown.passCount + 30);  // ends with the menu open
    const Canvas& c = t.shown.canvas;
    // Some of the picture's white went to a quarter; none of it stayed white
    // in the middle of the rows' band.
    int darkened = 0;
    const int y = c.height / 2;
    for (int x = 0; x < c.width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x);
      const uint32_t was = before[i], now = t.shown.pixels[i];
      if (was == 0xFFFFFF && now == 0x3F3F3F) ++darkened;
    }
    EXPECT_GT(darkened, c.width / 14);
  }
  {
    Started t;
    t.DrawPicture();
    const std::vector<uint32_t> before = t.shown.canvas.pixels;
    const int64_t at = t.shown.passCount + 25;
    // The menu closes at about pass at + 20; the passes after it show the picture.
    t.RunMenu(std::to_string(at) + " hold DOWN 6\n" + std::to_string(at + 20) + " hold ESCAPE 6\n", at + 80);
    t.shown.pixels = t.shown.canvas.pixels;  // the menu returned before the limit
    const Canvas& c = t.shown.canvas;
    // Above the help line at the bottom, every pixel is as it was.
    const size_t kept = static_cast<size_t>(c.height - 60) * static_cast<size_t>(c.width);
    size_t differ = 0;
    for (size_t i = 0; i < kept; ++i) differ += before[i] != t.shown.pixels[i];
    EXPECT_EQ(differ, 0u);
  }
}

}  // namespace
