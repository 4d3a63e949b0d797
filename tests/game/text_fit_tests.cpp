// The shipped font at the common screen sizes: the head-up display columns, the
// title texts and the largest in-game texts stay inside the play area.
#include <sstream>

#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreens[] = {{1920, 1080}, {1280, 960}, {1024, 768}, {640, 480}};

// The shipped font scaled to a window of the given size, text slots ready.
struct FitWindow : TestWindow {
  FitWindow(ScreenSize s) : TestWindow(true, s.width, s.height) {
    ComputePlayArea(g);
    InitTextSlotNumbers(g);
    LoadFont(g);
    ScaleFont(g);
  }
  const TextObject& Text(int16_t slot) const { return g.gfx.textObjects[slot]; }
  std::string Where() const {
    return std::to_string(platform->canvas.width) + "x" + std::to_string(platform->canvas.height);
  }
};

int32_t TextWidth(const GameWindow& g, const std::string& text, float size) {
  TextGlyph glyphs[kMaxTextLength];
  int32_t w = 0, h = 0;
  LayoutText(g, text, size, glyphs, w, h);
  return w;
}

// The widest texts each line holds in a game: a long score with the most lives,
// and the longest shipped item and weapon names.
TEST(TextFit, HudColumnsStayInTheirQuarter) {
  for (ScreenSize screen : kScreens) {
    FitWindow w(screen);
    GameWindow& g = w.g;
    LayoutHud(g, true);
    for (int p = 0; p < kHudPlayers; ++p) {
      Player& s = g.players.players[p];
      s.score = 12345678;
      s.lives = g.settings.style.maxLives;
      SetTextObjectText(g, g.gfx.slotHud[0][p], HudScoreLine(s));
      SetTextObjectText(g, g.gfx.slotHud[1][p], "-- piercing rounds -- 30");
      SetTextObjectText(g, g.gfx.slotHud[2][p], "-- spreadfire cannon --");
      SetTextObjectText(g, g.gfx.slotHud[3][p], "-- spreadfire cannon --");
      const float left = g.area.playLeft + g.area.playWidth * p / 4, right = left + g.area.playWidth / 4;
      for (int line = 0; line < 4; ++line) {
        const TextObject& t = w.Text(g.gfx.slotHud[line][p]);
        EXPECT_GE(t.x, left) << w.Where() << " player " << p << " line " << line + 1;
        EXPECT_LE(t.x + t.width, right)
            << w.Where() << " player " << p << " line " << line + 1 << ": " << t.text;
        EXPECT_GE(t.y, g.area.playTop) << w.Where();
      }
      EXPECT_LE(s.healthBarX + g.hud.healthBarScale * 100, right) << w.Where() << " health bar " << p;
    }
    // A race's lap and place line, in the same column.
    EXPECT_LE(TextWidth(g, "LAP 99/99  PLACE 4", 0.75f), g.area.playWidth / 4) << w.Where();
    // The status line under the columns leaves most of the play area for play.
    EXPECT_LT(g.hud.statusLineY - g.area.playTop, g.area.playHeight / 8) << w.Where();
  }
}

TEST(TextFit, TitleTextsStackInsideThePlayArea) {
  for (ScreenSize screen : kScreens) {
    FitWindow w(screen);
    GameWindow& g = w.g;
    const Graphics& x = g.gfx;
    CreateTitleTexts(g);
    int16_t motd = x.slotMotd;
    CreateTextObject(g, motd, "EVERY ROCK HIDES A SMALLER ROCK", false, -1, false, -1, 1.0f, 0, 0, 0);
    PlaceTextBelow(g, x.slotLogo, motd);
    for (int16_t slot : {x.slotGameOver, x.slotClock, x.slotLogo, x.slotCredit, x.slotMotd}) {
      const TextObject& t = w.Text(slot);
      EXPECT_GE(t.x, g.area.playLeft) << w.Where() << " " << t.text;
      EXPECT_LE(t.x + t.width, g.area.playRight) << w.Where() << " " << t.text;
      EXPECT_GE(t.y, 0) << w.Where() << " " << t.text;
      EXPECT_LE(t.y + t.height, g.platform->canvas.height) << w.Where() << " " << t.text;
    }
    // Top to bottom without overlaps: the invitation, the logo, the message of
    // the day, "GAME OVER", the credit line.
    const int16_t order[] = {x.slotClock, x.slotLogo, x.slotMotd, x.slotGameOver, x.slotCredit};
    for (int i = 1; i < 5; ++i)
      EXPECT_LE(w.Text(order[i - 1]).y + w.Text(order[i - 1]).height, w.Text(order[i]).y)
          << w.Where() << " " << w.Text(order[i - 1]).text << " / " << w.Text(order[i]).text;
  }
}

TEST(TextFit, HighScoreTableFitsUnderTheMessageOfTheDay) {
  for (ScreenSize screen : kScreens) {
    FitWindow w(screen);
    GameWindow& g = w.g;
    CreateTitleTexts(g);
    int16_t motd = g.gfx.slotMotd;
    CreateTextObject(g, motd, "EVERY ROCK HIDES A SMALLER ROCK", false, -1, false, -1, 1.0f, 0, 0, 0);
    PlaceTextBelow(g, g.gfx.slotLogo, motd);
    ShowHighScores(g);
    int32_t above = w.Text(motd).y + w.Text(motd).height;
    for (int i = 0; i < kHighScoreLines; ++i) {
      const TextObject& t = w.Text(g.gfx.highScoreSlots[i]);
      EXPECT_GE(t.y, above) << w.Where() << " line " << i;
      above = t.y + t.height;
    }
    EXPECT_LE(above, g.platform->canvas.height) << w.Where();
  }
}

// Texts laid out across the play area at large sizes during start-up and play.
TEST(TextFit, LargeTextsFitThePlayAreaWidth) {
  const std::pair<const char*, float> texts[] = {
      {"TESTING: PLEASE WAIT", 5.0f}, {"LEVEL 99", 4.0f},     {"PLAYER 4 WINS!", 3.0f},
      {"SUDDEN DEATH!", 3.0f},        {"EXIT ZARVO?", 3.0f},  {"PLAYER 4 WINS!", 4.0f},
      {"NOBODY WON!", 4.0f},          {"CROSSROADS EIGHT", 2.0f}};
  const float spreeSizes[] = {3.0f, 4.0f, 6.0f};
  for (ScreenSize screen : kScreens) {
    FitWindow w(screen);
    for (const auto& [text, size] : texts)
      EXPECT_LE(TextWidth(w.g, text, size), w.g.area.playWidth) << w.Where() << " " << text;
    std::istringstream spree(w.folder.Read("SpreeMessages.txt"));
    std::string line;
    for (float size : spreeSizes) {
      ASSERT_TRUE(std::getline(spree, line));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(TextWidth(w.g, line, size), w.g.area.playWidth) << w.Where() << " " << line;
    }
  }
}

// Capitals of the head-up display's smaller lines at 1920 x 1080.
TEST(TextFit, HudTextIsAtLeastTwelvePixelsTallAt1080p) {
  FitWindow w({1920, 1080});
  TextGlyph glyphs[kMaxTextLength];
  int32_t width = 0, height = 0;
  LayoutText(w.g, "E", 0.75f, glyphs, width, height);
  int32_t top = glyphs[0].points[0].y, bottom = top;
  for (int k = 0; k <= glyphs[0].lastPoint; ++k) {
    top = std::min(top, glyphs[0].points[k].y);
    bottom = std::max(bottom, glyphs[0].points[k].y);
  }
  EXPECT_GE(bottom - top + 1, 12);
}

}  // namespace
