// Game flow and flight details: leaving and joining again, the exit question, a game nobody joined.
#include "game/graphics/graphics.h"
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

// The exit question hides the title texts; N brings them back on the title,
// while during a game the clock stays hidden for the rest of the game.
TEST(Review, ExitQuestionHidesTheTitleTextsAndNBringsThemBack) {
  struct Case {
    const char* script;
    int64_t frames;
    bool questionUp, paused, logoShown, slot20Shown;
  };
  const Case cases[] = {
      {"40 press ESCAPE\n", 60, true, false, false, false},
      {"40 press ESCAPE\n60 press N\n", 80, false, false, true, true},
      {"30 press SPACE\n40 press ESCAPE\n", 60, true, true, false, false},
      {"30 press SPACE\n40 press ESCAPE\n60 press N\n", 80, false, false, false, false},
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

}  // namespace
