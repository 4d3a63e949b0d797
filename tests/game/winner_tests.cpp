// The end-of-time verdict: the leader wins, a tie goes to sudden death, stale scores do not count.
#include <algorithm>
#include <sstream>

#include "common/rounding.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// A started-up window at the moment a timed game's clock has run out.
struct VerdictWindow : TestWindow {
  VerdictWindow() {
    g.options.commandLine = "notest";
    Form_Load(g);
    InitOnFirstResize(g);
    g.settings.style.gameTimeLimit = 15;
    g.shell.gameClock = 0;
    g.shell.gameRunning = -1;
    LayoutHud(g, true);
    CreateTextObject(g, g.gfx.slotClock, "0", false, -1, true, 0, 1.0f, 0, 0xC0C0C0, 1);
  }
  // Players in `inPlay` join and fly; those in `left` joined earlier and have gone.
  void Start(int inPlay, int left, std::array<int32_t, kMaxPlayers> scores) {
    for (int p = 0; p < kMaxPlayers; ++p) {
      Player& s = g.players.players[p];
      if ((inPlay | left) & (1 << p)) {
        JoinPlayer(g, p);
        s.alive = -1;
      }
      if (left & (1 << p)) RemovePlayer(g, p);
      s.score = scores[p];
    }
    g.shell.gameOverCountdown = -1;
  }
  int JoinedMask() const {
    int mask = 0;
    for (int p = 0; p < kMaxPlayers; ++p) mask |= g.players.players[p].joined ? 1 << p : 0;
    return mask;
  }
  const TextObject* Verdict() const {
    for (int s = kFirstDynamicSlot; s < kMaxTextObjects; ++s)
      if (g.gfx.textObjects[s].inUse) return &g.gfx.textObjects[s];
    return nullptr;
  }
};

TEST(Winner, VerdictsAndSuddenDeath) {
  struct Case {
    const char* what;
    int inPlay, left;
    std::array<int32_t, kMaxPlayers> scores;
    const char* verdict;
    int countdown;
    int joinedAfter;
  };
  const Case cases[] = {
      {"one leader wins", 0b0111, 0, {1000, 3000, 2000, 0}, "PLAYER 2 WINS!", 5000, 0},
      {"two tied, the third is out", 0b0111, 0, {3000, 3000, 1000, 0}, "SUDDEN DEATH!", -1, 0b0011},
      {"all at 0 are all leaders", 0b0011, 0, {0, 0, 0, 0}, "SUDDEN DEATH!", -1, 0b0011},
      {"a lone player with 0 wins", 0b0001, 0, {0, 0, 0, 0}, "PLAYER 1 WINS!", 5000, 0},
      {"a stale score neither wins nor ties", 0b0001, 0, {500, 0, 0, 9999}, "PLAYER 1 WINS!", 5000, 0},
      {"a player who left still wins on points", 0b0001, 0b0100, {500, 0, 800, 0}, "PLAYER 3 WINS!", 5000, 0},
      {"a tie between one in play and one gone", 0b0011, 0b0100, {800, 100, 800, 0}, "SUDDEN DEATH!", -1,
       0b0001},
      {"a tie nobody in play can break", 0b0001, 0b0110, {100, 800, 800, 0}, "NOBODY WON!", 5000, 0},
      {"nobody took part", 0, 0, {700, 0, 0, 0}, "NOBODY WON!", 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VerdictWindow w;
    w.Start(c.inPlay, c.left, c.scores);
    AnnounceWinner(w.g);
    const TextObject* verdict = w.Verdict();
    ASSERT_NE(verdict, nullptr);
    EXPECT_EQ(verdict->text, c.verdict);
    EXPECT_EQ(w.g.shell.gameOverCountdown, c.countdown);
    EXPECT_EQ(w.JoinedMask(), c.joinedAfter);
    const TextObject& clock = w.g.gfx.textObjects[w.g.gfx.slotClock];
    if (c.countdown < 0) {
      EXPECT_EQ(w.g.shell.gameClock, 20);
      EXPECT_EQ(clock.colourMode, 0);
      EXPECT_EQ(verdict->colourMode, 2);
      EXPECT_FLOAT_EQ(verdict->lifetime, 3000);
      for (int p = 0; p < kMaxPlayers; ++p)
        if ((c.inPlay & (1 << p)) && !(c.joinedAfter & (1 << p))) {
          EXPECT_EQ(w.g.players.players[p].lives, -2);
        }
    } else {
      EXPECT_FLOAT_EQ(verdict->lifetime, 5000);
    }
  }
}

TEST(Winner, TheWinnerIsNamedInItsColourAndEveryoneElseIsDestroyed) {
  VerdictWindow w;
  w.Start(0b1011, 0, {100, 200, 0, 50});
  AnnounceWinner(w.g);
  const TextObject* verdict = w.Verdict();
  ASSERT_NE(verdict, nullptr);
  EXPECT_EQ(verdict->colour, w.g.players.players[1].colour);
  EXPECT_EQ(verdict->colourMode, 0);
  EXPECT_FLOAT_EQ(verdict->size, 3.0f);
  EXPECT_EQ(verdict->x, RoundHalfEven(w.g.area.playCentreX - verdict->width / 2.0));
  for (int p = 0; p < kMaxPlayers; ++p) EXPECT_FALSE(w.g.players.players[p].joined) << p;
}

// The shipped three-minute GameStyle cut to 15 seconds, without slow motion,
// chosen in zarvo.ini; the high-score table has five free places.
void PrepareTimedGame(const ScratchFolder& folder) {
  std::istringstream in(folder.Read("Configs/Timed3Min.cfg"));
  std::string cfg, line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n == 1) line = "Fifteen Seconds";
    if (n == 60) line = "1";   // SlowmoTime scale
    if (n == 84) line = "15";  // Game Timer Limit
    cfg += line + "\r\n";
  }
  folder.Write("Configs/Timed15.cfg", cfg);
  std::string ini = folder.Read("zarvo.ini");
  ini.replace(ini.find("Default.cfg"), 11, "Timed15.cfg");
  folder.Write("zarvo.ini", ini);
  folder.Write("HighScores.txt", "5000\r\n4000\r\n3000\r\n2000\r\n1000\r\n-1\r\n-1\r\n-1\r\n-1\r\n-1\r\n");
}

// Runs the whole program for `passes` event passes: space starts the game.
void RunTimedGame(TestWindow& t, int64_t passes) {
  PrepareTimedGame(t.folder);
  std::string error;
  ASSERT_TRUE(t.platform->ParseScript("30 press SPACE\n", error)) << error;
  t.g.options.commandLine = "notest";
  t.g.options.frames = passes;
  RunGameProgram(t.g);
}

TEST(Winner, TimedGameEndsWithTheVerdictAndANewHighScore) {
  // About 15 game seconds after the start the clock runs out; the verdict
  // stays up during the 5 seconds before the game ends.
  TestWindow during;
  RunTimedGame(during, 1150);
  EXPECT_EQ(during.g.settings.style.gameTimeLimit, 15);
  EXPECT_GT(during.g.shell.gameOverCountdown, 0);
  bool announced = false;
  for (int s = kFirstDynamicSlot; s < kMaxTextObjects; ++s)
    announced |= during.g.gfx.textObjects[s].inUse && during.g.gfx.textObjects[s].text == "PLAYER 1 WINS!";
  EXPECT_TRUE(announced);

  // The player's score enters the table: the three letters' time comes first.
  TestWindow after;
  RunTimedGame(after, 1600 + kInitialsSeconds * 1000 / 16);
  EXPECT_EQ(after.g.gfx.textObjects[after.g.gfx.slotClock].text, "PRESS SPACE TO BEGIN");  // back on the title
  const int32_t score = after.g.players.players[0].score;
  HighScoreTable expected = {5000, 4000, 3000, 2000, 1000, -1, -1, -1, -1, -1};
  expected = MergeHighScores(expected, {score, -1, -1, -1});
  EXPECT_EQ(ReadHighScores(after.g), expected);
  EXPECT_NE(std::find(expected.begin(), expected.end(), score), expected.end());
}

}  // namespace
