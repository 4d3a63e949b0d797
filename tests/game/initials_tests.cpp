// Names on the high-score table: HighScoreNames.txt beside HighScores.txt,
// and the three letters a player types at the end of a game.
#include "common/preferences.h"
#include "game/frontend/frontend.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

HighScoreTable Table(std::initializer_list<int32_t> scores) {
  HighScoreTable t{};
  std::copy(scores.begin(), scores.end(), t.begin());
  return t;
}

TEST(HighScoreNames, WrittenFileReadsBackAndBadLinesLeaveBlanks) {
  HighScoreNames names{};
  names[0] = {"ABC", 12345};
  names[2] = {"Z", -7};
  names[9] = {"QQQ", 0};
  const std::string text = FormatHighScoreNames(names);
  std::vector<std::string> warnings;
  const HighScoreNames again = ParseHighScoreNames(text, "HighScoreNames.txt", &warnings);
  EXPECT_TRUE(warnings.empty());
  for (int i = 0; i < kHighScoreLines; ++i) {
    EXPECT_EQ(again[i].name, names[i].name) << i;
    EXPECT_EQ(again[i].score, names[i].score) << i;
  }
  EXPECT_EQ(FormatHighScoreNames(again), text);

  const HighScoreNames bad = ParseHighScoreNames("abc 10\nABCD 10\nAB x\nAB\n\nOK 5\r\n", "N.txt", &warnings);
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_EQ(warnings[0], "N.txt, line 1: the name is up to three letters A to Z");
  EXPECT_EQ(warnings[2], "N.txt, line 3: the score is not a whole number");
  EXPECT_EQ(warnings[3], "N.txt, line 4: expected NAME SCORE");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bad[i].name, "") << i;
  EXPECT_EQ(bad[5].name, "OK");
}

// A name shows only beside the score it was saved with: a table that changed
// without the names file (an older game) shows blanks, never a wrong name.
TEST(HighScoreNames, NamesFollowTheirScores) {
  const HighScoreTable table = Table({500, 400, 300, 200, 100, 90, 80, 70, 60, 50});
  HighScoreNames names{};
  names[0] = {"ONE", 500};
  names[1] = {"TWO", 999};
  EXPECT_EQ(NameAtPlace(names, table, 0), "ONE");
  EXPECT_EQ(NameAtPlace(names, table, 1), "");
  EXPECT_EQ(NameAtPlace(names, table, 2), "");
  // The merge says where each new place comes from: player 2's 450 takes
  // place 2, the old 400 moves down, the old last place drops out.
  const auto sources = HighScoreSources(table, {-1, 450, -1, -1});
  EXPECT_EQ(sources[0], 0);
  EXPECT_EQ(sources[1], kHighScoreLines + 1);
  EXPECT_EQ(sources[2], 1);
  EXPECT_EQ(sources[9], 8);
}

// The whole flow: a game ends by the menu's Game Over, player 1's score enters
// the table, the player types with the keys of the control set.
struct GameOverRun {
  TestWindow t;
  int Run(const std::string& keysAfterGameOver, int64_t frames) {
    t.folder.Write("HighScores.txt", "-1\r\n-1\r\n-1\r\n-1\r\n-1\r\n-1\r\n-1\r\n-1\r\n-1\r\n-1\r\n");
    std::string error;
    EXPECT_TRUE(t.platform->ParseScript("30 press SPACE\n100 press ESCAPE\n125 hold UP 6\n145 hold RETURN 6\n" +
                                            keysAfterGameOver,
                                        error))
        << error;
    t.g.options.commandLine = "notest";
    t.g.options.frames = frames;
    return RunGameProgram(t.g);
  }
  std::string NamesLine() {
    const std::string text = t.folder.Read("HighScoreNames.txt");
    return text.substr(0, text.find('\r'));
  }
  std::string SavedInitials() {
    return PreferenceText(ReadPreferences(t.folder / "Preferences.txt", nullptr), "initials", "");
  }
};

TEST(Initials, TypedWithThePlayersOwnControls) {
  GameOverRun r;
  // Right (X) to B, thrust (.) on; left (Z) from A to Z, fire (,) on; thrust.
  r.Run("200 press X\n220 press PERIOD\n240 press Z\n260 press COMMA\n280 press PERIOD\n", 400);
  EXPECT_EQ(r.NamesLine(), "BZA 0");
  EXPECT_EQ(r.SavedInitials(), "BZA");
  EXPECT_EQ(r.t.folder.Read("HighScores.txt").substr(0, 3), " 0 ");
}

// Nobody types: when the time is up the last initials used here are taken.
TEST(Initials, TimeLimitTakesTheLastInitials) {
  GameOverRun r;
  r.t.folder.Write("Preferences.txt", "initials = ZED\n");
  r.Run("", 160 + kInitialsSeconds * 1000 / 16 + 100);
  EXPECT_EQ(r.NamesLine(), "ZED 0");
  EXPECT_EQ(r.SavedInitials(), "ZED");
}

}  // namespace
