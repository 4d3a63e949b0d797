// The whole program driven by scripted keys: title, a game, joining, the exit question.
#include "common/paths.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// Runs the real start-up and loops on a test window until the program ends.
int RunScripted(TestWindow& t, const std::string& script, const std::string& commandLine = "notest") {
  std::string error;
  EXPECT_TRUE(t.platform->ParseScript(script, error)) << error;
  t.g.options.commandLine = commandLine;
  return RunGameProgram(t.g);
}

TEST(GameFlow, PlayJoinPauseResumeAndQuit) {
  TestWindow t;
  // An ini whose numbers are written oddly: the shutdown rewrites it in its own form.
  t.folder.Write("zarvo.ini", "Default.Controls\r\nDefault.cfg\r\n1.0\r\n1.0\r\nFalse\r\nFalse\r\nFalse\r\n100\r\n0\r\n");
  const std::string script =
      std::string("30 press SPACE\n"
      "60 hold PERIOD 120\n"   // player 1 thrusts ...
      "70 hold X 30\n"         // ... and turns right
      "200 press F2\n")       // player 2 joins
      + QuitThroughMenu(260) +  // the menu's Quit: the exit question
      "360 press N\n"          // resume
      + QuitThroughMenu(380) +
      "480 press Y\n";         // quit
  int code = RunScripted(t, script);
  EXPECT_EQ(code, 0);
  const GameWindow& g = t.g;
  EXPECT_TRUE(g.shell.quitting);
  const Player& p1 = g.players.players[0];
  EXPECT_TRUE(p1.joined);
  EXPECT_GT(std::abs(p1.x - g.area.playCentreX) + std::abs(p1.y - g.area.playCentreY), 50.0f);
  EXPECT_GT(p1.heading, 0.5f);
  EXPECT_TRUE(g.players.players[1].joined);
  EXPECT_EQ(g.players.playersMask & 2, 2);
  EXPECT_GE(t.platform->passCount, 480);
  EXPECT_LT(t.platform->passCount, 500);  // ended at the Y, not by running out
  std::string ini = t.folder.Read("zarvo.ini");
  EXPECT_NE(ini.find("\r\n 1 \r\n 1 \r\n"), std::string::npos) << ini;
  EXPECT_TRUE(FileExists(t.folder / "resolution.txt"));
}

TEST(GameFlow, NResumesTheGameExactlyWhereItWas) {
  // The same thrust with and without 300 passes of question time in between:
  // the paused time does not count, so the ship ends up in the same place.
  auto driftAfter = [](const std::string& script, int64_t frames) {
    TestWindow t;
    std::string error;
    EXPECT_TRUE(t.platform->ParseScript(script, error)) << error;
    t.g.options.commandLine = "notest";
    t.g.options.frames = frames;
    RunGameProgram(t.g);
    const Player& p1 = t.g.players.players[0];
    return std::abs(p1.y - t.g.area.playCentreY) + std::abs(p1.x - t.g.area.playCentreX);
  };
  const std::string thrust = "30 press SPACE\n60 hold PERIOD 20\n";
  float paused = driftAfter(thrust + QuitThroughMenu(100) + "400 press N\n", 460);
  float straight = driftAfter(thrust, 160);
  EXPECT_GT(straight, 5.0f);
  EXPECT_NEAR(paused, straight, 3.0f);
}

// P, Pause and a lost focus each stand the game with "PAUSED" up: the ship
// that drifts and the game clock are where they would be without the pause,
// and the keys that open it also close it.
TEST(GameFlow, PauseStandsTheGameAndItsClock) {
  struct Run {
    float drift;
    int32_t clock;
    std::string pausedText;
  };
  auto run = [](const std::string& script, int64_t frames) {
    TestWindow t;
    std::string error;
    EXPECT_TRUE(t.platform->ParseScript(script, error)) << error;
    t.g.options.commandLine = "notest";
    t.g.options.frames = frames;
    RunGameProgram(t.g);
    const Player& p1 = t.g.players.players[0];
    const int16_t slot = t.g.shell.pausedSlot;
    return Run{std::abs(p1.y - t.g.area.playCentreY) + std::abs(p1.x - t.g.area.playCentreX), t.g.shell.gameClock,
               slot >= 0 && t.g.gfx.textObjects[slot].inUse ? t.g.gfx.textObjects[slot].text : ""};
  };
  const std::string thrust = "30 press SPACE\n60 hold PERIOD 20\n";
  const Run straight = run(thrust, 200);
  EXPECT_GT(straight.drift, 5.0f);
  const struct {
    const char* name;
    std::string pause;
  } cases[] = {
      {"P", "100 press P\n400 press P\n"},
      {"Pause", "100 press PAUSE\n400 press PAUSE\n"},
      {"focus lost", "100 focus off\n200 focus on\n400 press P\n"},
      {"P while the window never had the focus", "1 focus off\n100 press P\n400 press P\n"},
  };
  for (const auto& c : cases) {
    const Run during = run(thrust + c.pause, 300);
    EXPECT_EQ(during.pausedText, "PAUSED") << c.name;
    const Run after = run(thrust + c.pause, 500);
    EXPECT_EQ(after.pausedText, "") << c.name;
    EXPECT_NEAR(after.drift, straight.drift, 3.0f) << c.name;
    EXPECT_NEAR(after.clock, straight.clock, 1) << c.name;
  }
  // Without a loss of focus, a window that never had it plays on.
  const Run unfocused = run("1 focus off\n" + thrust, 300);
  EXPECT_EQ(unfocused.pausedText, "") ;
}

TEST(GameFlow, AltF4QuitsFromTheTitleAndFromAGame) {
  for (const char* script : {"40 press F4 alt\n", "30 press SPACE\n80 press F4 alt\n"}) {
    TestWindow t;
    EXPECT_EQ(RunScripted(t, script), 0);
    EXPECT_TRUE(t.g.shell.quitting) << script;
    EXPECT_LT(t.platform->passCount, 100) << script;
  }
}

TEST(GameFlow, KeysWhileLoadingAreIgnored) {
  TestWindow t;
  t.g.shell.loadingAssets = -1;
  Form_KeyDown(t.g, 27, 0);
  Form_KeyDown(t.g, 32, 0);
  EXPECT_FALSE(t.g.shell.exitQuestionShown);
  EXPECT_FALSE(t.g.shell.startRequested);
}

}  // namespace

namespace {

// A recorded input timeline replayed with the same seed gives the same game to
// the pixel: time, input and randomness all come in through the platform.
TEST(Replay, SameScriptAndSeedGiveTheSamePicture) {
  ScratchFolder f;
  f.Write("play.txt",
          "joystick Pad 2 4\n30 press SPACE\n40 press F4\n50 down COMMA\n50 down NUMPAD1\n60 hold X 40\n"
          "70 hold PERIOD 30\n120 hold LEFT 25\n200 press SLASH\n");
  std::string shots[3];
  for (int run = 0; run < 3; ++run) {
    ScratchFolder data;
    data.CopyData();
    std::string png = f / ("run" + std::to_string(run) + ".png");
    std::string err;
    int rc = RunGameExe("--headless --data " + data.path.string() + " --seed " + (run < 2 ? "42" : "43") + " --input " + (f / "play.txt") +
                            " --frames 400 --screenshot " + png + " notest",
                        &err);
    ASSERT_EQ(rc, 0) << err;
    shots[run] = f.Read("run" + std::to_string(run) + ".png");
  }
  ASSERT_GT(shots[0].size(), 1000u);
  EXPECT_TRUE(shots[0] == shots[1]);
  EXPECT_FALSE(shots[0] == shots[2]);  // another seed: another junk field
}

}  // namespace
