// Game flow and flight details: leaving and joining again, the exit question, a game nobody joined.
#include <algorithm>
#include <sstream>

#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

constexpr int kThrustOnSound = 11;

// A started-up window with its sounds loaded.
struct LoadedWindow : TestWindow {
  LoadedWindow() {
    g.options.commandLine = "notest";
    Form_Load(g);
    InitOnFirstResize(g);
  }
  std::vector<int> Plays() const {
    std::vector<int> out;
    for (const SoundRecord& r : platform->sounds)
      if (r.action == "play") out.push_back(r.number);
    return out;
  }
};

TEST(Review, LeavingWhileThrustingLeavesNoThrustSoundBehind) {
  // Leaving with F1 and at the end of a game, each while thrusting.
  for (bool byKey : {true, false}) {
    LoadedWindow t;
    GameWindow& g = t.g;
    g.area.frameScale = 16;
    JoinPlayer(g, 0);
    Player& s = g.players.players[0];
    s.alive = -1;
    s.thrusting = -1;
    DrawShips(g);
    ASSERT_EQ(t.Plays(), std::vector<int>{kThrustOnSound});
    if (byKey)
      TogglePlayer(g, 0);
    else
      RemovePlayer(g, 0);
    t.platform->sounds.clear();
    JoinPlayer(g, 0);
    DrawShips(g);
    EXPECT_TRUE(t.Plays().empty()) << byKey;
    s.alive = -1;
    s.thrusting = -1;
    DrawShips(g);  // thrusting again starts the sequence from the beginning
    EXPECT_EQ(t.Plays(), std::vector<int>{kThrustOnSound}) << byKey;
  }
}

// The exit question hides the title texts; N brings back what was shown, on
// the title and in a game (where slot 20 is the clock).
TEST(Review, ExitQuestionHidesTheTitleTextsAndNBringsThemBack) {
  struct Case {
    std::string script;
    int64_t frames;
    bool questionUp, paused, logoShown, slot20Shown;
  };
  const Case cases[] = {
      {QuitThroughMenu(40), 140, true, false, false, false},
      {QuitThroughMenu(40) + "140 press N\n", 160, false, false, true, true},
      {QuitThroughMenu(40) + "140 press ALT\n141 press SHIFT\n", 160, true, false, false, false},  // no answer
      {"30 press SPACE\n" + QuitThroughMenu(40), 140, true, true, false, false},
      {"30 press SPACE\n" + QuitThroughMenu(40) + "140 press N\n", 160, false, false, false, true},
  };
  for (const Case& c : cases) {
    TestWindow t;
    std::string error;
    ASSERT_TRUE(t.platform->ParseScript(c.script, error)) << error;
    t.g.options.commandLine = "notest";
    t.g.options.frames = c.frames;
    RunGameProgram(t.g);
    const Graphics& x = t.g.gfx;
    EXPECT_EQ(t.g.shell.exitQuestionShown != 0, c.questionUp) << c.script;
    EXPECT_EQ(t.g.shell.paused != 0, c.paused) << c.script;
    EXPECT_EQ(x.textObjects[x.slotLogo].visible != 0, c.logoShown) << c.script;
    EXPECT_EQ(x.textObjects[x.slotClock].visible != 0, c.slot20Shown) << c.script;
  }
}

// A copy of the shipped three-minute GameStyle with another time limit (0: untimed),
// chosen in zarvo.ini.
void UseTimeLimit(const ScratchFolder& folder, int seconds) {
  std::istringstream in(folder.Read("Configs/Timed3Min.cfg"));
  std::string cfg, line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n == 84) line = std::to_string(seconds);  // Game Timer Limit
    cfg += line + "\r\n";
  }
  folder.Write("Configs/Limit.cfg", cfg);
  std::string ini = folder.Read("zarvo.ini");
  ini.replace(ini.find("Default.cfg"), 11, "Limit.cfg");
  folder.Write("zarvo.ini", ini);
}

TEST(Review, TheClockShowsTheTimeLimitFromTheFirstFrame) {
  struct Case {
    int limit;
    const char* text;
    int16_t colourMode;
  };
  const Case cases[] = {{0, "00:00:00", 0}, {15, "00:00:15", 0}, {3600, "01:00:00", 0}, {7, "7", 1}};
  for (const Case& c : cases) {
    TestWindow t;
    UseTimeLimit(t.folder, c.limit);
    std::string error;
    ASSERT_TRUE(t.platform->ParseScript("30 press SPACE\n", error)) << error;
    t.g.options.commandLine = "notest";
    t.g.options.frames = 34;  // a few frames into the game, before its first second
    RunGameProgram(t.g);
    const TextObject& clock = t.g.gfx.textObjects[t.g.gfx.slotClock];
    EXPECT_EQ(clock.text, c.text) << c.limit;
    EXPECT_EQ(clock.colourMode, c.colourMode) << c.limit;
  }
}

TEST(Review, RejoiningWithinTheCountdownKeepsTheGameGoing) {
  // The only player leaves with F1 and comes back two seconds later: the game
  // must not end three seconds after that.
  TestWindow t;
  std::string error;
  ASSERT_TRUE(t.platform->ParseScript("30 press SPACE\n60 press F1\n185 press F1\n", error)) << error;
  t.g.options.commandLine = "notest";
  t.g.options.frames = 600;  // about nine seconds after leaving
  RunGameProgram(t.g);
  EXPECT_NE(t.g.gfx.textObjects[t.g.gfx.slotClock].text, "PRESS SPACE TO BEGIN");  // not back on the title
  EXPECT_EQ(t.g.shell.gameOverCountdown, -1);
  EXPECT_TRUE(t.g.players.players[0].joined);

  // A timed game whose clock has run out ends all the same.
  LoadedWindow w;
  GameWindow& g = w.g;
  g.settings.style.gameTimeLimit = 15;
  g.shell.gameClock = 0;
  JoinPlayer(g, 0);
  RemovePlayer(g, 0);
  ASSERT_EQ(g.shell.gameOverCountdown, 5000);
  JoinPlayer(g, 0);
  EXPECT_EQ(g.shell.gameOverCountdown, 5000);
}

TEST(Review, TheHudShowsTheScoreThatIsSaved) {
  // Player 1 is out of ships; a shot still in flight scores afterwards.
  LoadedWindow t;
  GameWindow& g = t.g;
  LayoutHud(g, true);
  JoinPlayer(g, 0);
  Player& s = g.players.players[0];
  s.score = 1200;
  s.lives = -1;
  UpdateHud(g);
  RemovePlayer(g, 0);
  AwardPoints(g, 0, 250);
  UpdateHud(g);
  EXPECT_EQ(g.gfx.textObjects[g.gfx.slotHud[0][0]].text, "1,450");
  UpdateHighScores(g);
  const HighScoreTable table = ReadHighScores(g);
  EXPECT_NE(std::find(table.begin(), table.end(), 1450), table.end());
}

}  // namespace
