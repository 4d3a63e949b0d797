// Head-up display: number and clock formats, the column layout, the per-frame lines, greying out.
#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// 128 in each of the three colour bytes; a score line takes this colour once its player has left.
constexpr int32_t kGrey = 128 | 128 << 8 | 128 << 16;
// One of these is appended to the score line per life.
const std::string kIcon(1, '\x1f');

// Every glyph a box 8 wide and 12 high (advance 10); four players in four colours.
struct HudWindow : TestWindow {
  HudWindow() : TestWindow(false, 1280, 960) {
    ComputePlayArea(g);
    InitTextSlotNumbers(g);
    for (Glyph& glyph : g.gfx.fontGlyphs) glyph = Glyph{4, {{0, 0}, {8, 0}, {8, 12}, {0, 12}, {0, 0}}, 10, 14};
    // Gives the players the distinct colours 0x10, 0x100, 0x1000 and 0x10000, so every column can
    // be told apart.
    for (int p = 0; p < kMaxPlayers; ++p) g.players.players[p].colour = 0x10 << (4 * p);
  }
  TextObject& Line(int line, int p) { return g.gfx.textObjects[g.gfx.slotHud[line - 1][p]]; }
};

// Hours are not wrapped at 24: 360000 s gives "100:00:00".
TEST(HudFormat, Clock) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "00:00:00"}, {15, "00:00:15"}, {75, "00:01:15"}, {3725, "01:02:05"}, {86399, "23:59:59"},
      {360000, "100:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatClock(seconds), text) << seconds;
}

// Leading zeros pad the digits up to minDigits before commas are inserted, and the sign stays
// outside. So 500 with 4 gives "0,500" and -1 gives "-0,001". The int32 minimum also formats.
TEST(HudFormat, GroupedDigits) {
  struct Case {
    int64_t value;
    int minDigits;
    const char* text;
  };
  const Case cases[] = {
      {0, 1, "0"},         {999, 1, "999"},         {1000, 1, "1,000"},      {1200000, 1, "1,200,000"},
      {-1500, 1, "-1,500"}, {0, 4, "0,000"},         {500, 4, "0,500"},       {1000, 4, "1,000"},
      {10000, 4, "10,000"}, {123456789, 4, "123,456,789"}, {-1, 4, "-0,001"}, {-2147483648LL, 1, "-2,147,483,648"}};
  for (const Case& c : cases) EXPECT_EQ(FormatGrouped(c.value, c.minDigits), c.text) << c.value;
}

// Zero or negative lives add no icon.
TEST(HudFormat, ScoreWithLifeIcons) {
  Player s;
  const std::tuple<int32_t, int16_t, std::string> cases[] = {
      {1200000, 3, "1,200,000" + kIcon + kIcon + kIcon}, {0, 0, "0"}, {4500, 1, "4,500" + kIcon}, {0, -2, "0"}};
  for (const auto& [score, lives, text] : cases) {
    s.score = score;
    s.lives = lives;
    EXPECT_EQ(HudScoreLine(s), text) << score << " " << lives;
  }
}

TEST(HudLayout, FourColumnsOfStackedLines) {
  HudWindow w;
  Player* pl = w.g.players.players;
  pl[0].controlType = kControlKeyboard;
  pl[1].controlType = kControlJoystick;
  pl[2].controlType = kControlJoystick;
  // A joystick in gamepad mode is shown as "GAMEPAD".
  pl[2].gamepadMode = -1;
  pl[3].controlType = kControlMouse;
  pl[1].score = 12345;
  LayoutHud(w.g, true);
  const char* devices[] = {"KEYBOARD", "JOYSTICK", "GAMEPAD", "MOUSE"};
  const PlayArea& a = w.g.area;
  for (int p = 0; p < kMaxPlayers; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(w.Line(1, p).x, RoundHalfEven(a.playLeft + (a.playRight - a.playLeft) * p / 4.0));
    EXPECT_EQ(w.Line(1, p).y, RoundHalfEven(a.playTop));
    EXPECT_EQ(w.Line(2, p).text, "PRESS F" + std::to_string(p + 1) + " TO JOIN");
    EXPECT_EQ(w.Line(3, p).text, devices[p]);
    EXPECT_EQ(w.Line(4, p).text, " ");
    EXPECT_EQ(w.Line(5, p).text, devices[p]);
    for (int line = 2; line <= 4; ++line) {
      EXPECT_EQ(w.Line(line, p).x, w.Line(1, p).x);
      EXPECT_EQ(w.Line(line, p).y, w.Line(line - 1, p).y + w.Line(line - 1, p).height + 2);
      EXPECT_FLOAT_EQ(w.Line(line, p).size, 0.75f);
    }
    for (int line = 1; line <= 5; ++line) {
      EXPECT_EQ(w.Line(line, p).colour, pl[p].colour);
      EXPECT_EQ(static_cast<bool>(w.Line(line, p).visible), line < 5);
    }
    EXPECT_EQ(pl[p].healthBarX, w.Line(1, p).x);
  }
  EXPECT_EQ(w.Line(1, 1).text, "12,345");
  EXPECT_EQ(w.g.hud.statusLineY, w.Line(4, 0).y + w.Line(4, 0).height + 1);
  EXPECT_FLOAT_EQ(w.g.hud.healthBarScale, 0.2f * 10);

  // The title lays the same lines out hidden.
  LayoutHud(w.g, false);
  for (int p = 0; p < kMaxPlayers; ++p)
    for (int line = 1; line <= 5; ++line) EXPECT_FALSE(w.Line(line, p).visible);
}

TEST(HudUpdate, JoinedPlayersShowScoreAndLivesOthersKeepTheJoinLines) {
  HudWindow w;
  // With two lives the joined player's score shows two icons, and dropping to 0 lives removes
  // them.
  w.g.settings.style.startLives = 2;
  LayoutHud(w.g, true);
  JoinPlayer(w.g, 1);
  Player& s = w.g.players.players[1];
  s.score = 1200000;
  UpdateHud(w.g);
  EXPECT_EQ(w.Line(1, 1).text, "1,200,000" + kIcon + kIcon);
  EXPECT_TRUE(w.Line(1, 1).visible);
  EXPECT_FALSE(w.Line(2, 1).visible);  // no item carried
  EXPECT_EQ(w.Line(2, 0).text, "PRESS F1 TO JOIN");
  EXPECT_TRUE(w.Line(2, 0).visible);
  s.lives = 0;
  UpdateHud(w.g);
  EXPECT_EQ(w.Line(1, 1).text, "1,200,000");
}

TEST(HudUpdate, ItemNameAndWholeSecondsLeft) {
  HudWindow w;
  LayoutHud(w.g, true);
  JoinPlayer(w.g, 0);
  Weapon& item = w.g.players.weapons.weapons[3];
  item.inUse = -1;
  item.name = "Shield";
  w.g.players.players[0].weaponSlot[kSlotItem] = 3;
  // Time left is shown in whole seconds, and the cases match rounding halves to even: 4500 ms
  // gives 4, 5500 gives 6, and 499.5 gives 0. A duration of 0 shows only the name, and the name
  // appears upper-cased.
  const std::tuple<float, float, const char*> cases[] = {
      {10000, 4499, "SHIELD 4"}, {10000, 4500, "SHIELD 4"}, {10000, 5500, "SHIELD 6"},
      {10000, 499.5f, "SHIELD 0"}, {0, 4000, "SHIELD"}};
  for (const auto& [duration, left, text] : cases) {
    item.duration = duration;
    item.timeLeft = left;
    UpdateHud(w.g);
    EXPECT_EQ(w.Line(2, 0).text, text) << left;
    EXPECT_TRUE(w.Line(2, 0).visible);
  }
  w.g.players.players[0].weaponSlot[kSlotItem] = -1;
  UpdateHud(w.g);
  EXPECT_FALSE(w.Line(2, 0).visible);
}

// A player who left keeps the greyed score and is invited again like every
// free column: the join line and the device, in the player's colour.
TEST(HudUpdate, LeavingGreysTheScoreAndShowsTheJoinLinesAgain) {
  HudWindow w;
  LayoutHud(w.g, true);
  JoinPlayer(w.g, 2);
  w.g.players.players[2].score = 1500;
  ShowHudWeaponLines(w.g, 2, true);
  SetTextObjectText(w.g, w.g.gfx.slotHud[2][2], "Spreadfire");
  UpdateHud(w.g);
  RemovePlayer(w.g, 2);
  UpdateHud(w.g);
  EXPECT_EQ(w.Line(1, 2).colour, kGrey);
  EXPECT_TRUE(w.Line(1, 2).visible);
  EXPECT_EQ(w.Line(1, 2).text, "1,500");
  for (int p : {2, 3}) {  // the player who left, and one who never joined
    EXPECT_EQ(w.Line(2, p).text, "PRESS F" + std::to_string(p + 1) + " TO JOIN") << p;
    EXPECT_EQ(w.Line(3, p).text, "KEYBOARD") << p;
    for (int line = 2; line <= 3; ++line) {
      EXPECT_TRUE(w.Line(line, p).visible) << p << " " << line;
      EXPECT_EQ(w.Line(line, p).colour, w.g.players.players[p].colour) << p << " " << line;
    }
    EXPECT_FALSE(w.Line(4, p).visible && w.Line(4, p).text != " ") << p;
  }
  // Joining again gives all five lines back the player's own colour.
  JoinPlayer(w.g, 2);
  for (int line = 1; line <= 5; ++line) EXPECT_EQ(w.Line(line, 2).colour, w.g.players.players[2].colour);
  ShowHudWeaponLines(w.g, 2, true);
  EXPECT_TRUE(w.Line(3, 2).visible && w.Line(4, 2).visible);
  ShowHudWeaponLines(w.g, 2, false);
  EXPECT_FALSE(w.Line(3, 2).visible || w.Line(4, 2).visible);
}

}  // namespace
