// High scores per theme: the merge, the file (missing, damaged, themed), the title table; the message of the day.
#include <set>

#include "common/rounding.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// Every place the file cannot supply takes its value from here, by position: place 3 falls back to
// 8000, place 10 to 1000.
constexpr HighScoreTable kDefaults = {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000};
// The exact bytes ReadHighScores writes: each score between two blanks and ended by CRLF, ten
// lines.
const char* const kDefaultFile =
    " 10000 \r\n 9000 \r\n 8000 \r\n 7000 \r\n 6000 \r\n 5000 \r\n 4000 \r\n 3000 \r\n 2000 \r\n 1000 \r\n";

// A bare window (box font, no data) whose program folder holds only what a test writes.
struct ScoreWindow : TestWindow {
  ScoreWindow() : TestWindow(false, 1280, 960) {
    ComputePlayArea(g);
    InitTextSlotNumbers(g);
    // Gives the ten table lines the fixed text slots 40 upwards, one per line.
    for (int i = 0; i < kHighScoreLines; ++i) g.gfx.highScoreSlots[i] = static_cast<int16_t>(40 + i);
    // Every glyph is the same box, so a text's width depends only on its number of characters.
    for (Glyph& glyph : g.gfx.fontGlyphs) glyph = Glyph{4, {{0, 0}, {8, 0}, {8, 12}, {0, 12}, {0, 0}}, 10, 14};
    // Table lines below the first are expected in this colour.
    g.world.junkColour1 = 0x00C0FF;
  }
  // Collects the text of every slot in use from kFirstDynamicSlot upwards, so a test can see what
  // removing the table left behind.
  std::vector<std::string> DynamicTexts() const {
    std::vector<std::string> texts;
    for (int s = kFirstDynamicSlot; s < kMaxTextObjects; ++s)
      if (g.gfx.textObjects[s].inUse) texts.push_back(g.gfx.textObjects[s].text);
    return texts;
  }
};

// A new score goes below any equal entry, and one equal to the tenth stays out. So 9500 lands
// between 10000 and 9000 and pushes 1000 off. A negative score never enters, but 0 does, as the
// fourth case shows.
TEST(HighScoreMerge, Cases) {
  struct Case {
    const char* what;
    HighScoreTable table;
    std::array<int32_t, kMaxPlayers> scores;
    HighScoreTable expected;
  };
  const Case cases[] = {
      {"one new score takes place 2", kDefaults, {9500, 0, 0, 0},
       {10000, 9500, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000}},
      {"equal to the tenth stays out", kDefaults, {1000, -1, -1, -1}, kDefaults},
      {"equal to an entry goes below it", kDefaults, {9000, -1, -1, -1},
       {10000, 9000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000}},
      {"negative scores never enter", {5, 4, 3, 2, 1, -1, -1, -1, -1, -1}, {-20, 0, -1, -5},
       {5, 4, 3, 2, 1, 0, -1, -1, -1, -1}},
      {"four new best scores, each once", kDefaults, {20000, 20000, 15000, 10001},
       {20000, 20000, 15000, 10001, 10000, 9000, 8000, 7000, 6000, 5000}},
      {"an unsorted table comes out sorted", {1, 3, 2, 0, 0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1},
       {3, 2, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(MergeHighScores(c.table, c.scores), c.expected) << c.what;
}

TEST(HighScoreFile, MissingIsCreatedDamagedIsRepaired) {
  ScoreWindow w;
  // A missing file gives the defaults and is created in the default layout.
  EXPECT_EQ(ReadHighScores(w.g), kDefaults);
  EXPECT_EQ(w.folder.Read("HighScores.txt"), kDefaultFile);

  // Blanks around a number are fine; a word, an empty line and the missing
  // last lines take the defaults of their places, and the file is rewritten.
  w.folder.Write("HighScores.txt", "50000\n  40000 \nlots\n\n 6500\n");
  const HighScoreTable repaired = {50000, 40000, 8000, 7000, 6500, 5000, 4000, 3000, 2000, 1000};
  EXPECT_EQ(ReadHighScores(w.g), repaired);
  // The rewrite puts each score between blanks and ends it with CRLF, and reading the rewritten
  // file again gives the same table.
  EXPECT_EQ(w.folder.Read("HighScores.txt").substr(0, 18), " 50000 \r\n 40000 \r\n");
  EXPECT_EQ(ReadHighScores(w.g), repaired);

  // An empty file is treated like a missing one.
  w.folder.Write("HighScores.txt", "");
  EXPECT_EQ(ReadHighScores(w.g), kDefaults);
}

// In the first case "4O000" cannot be read, so place 2 takes its default 9000, and sorting moves
// it to the bottom. In the second case places 4 to 10 take 7000 to 1000 and sort above 5, 4 and 3.
TEST(HighScoreFile, RepairKeepsEveryReadableScoreAndSorts) {
  struct Case {
    const char* what;
    const char* file;
    HighScoreTable expected;
  } cases[] = {
      {"a letter O for a zero", "50000\n4O000\n30000\n25000\n20000\n15000\n12000\n11000\n10500\n10200\n",
       {50000, 30000, 25000, 20000, 15000, 12000, 11000, 10500, 10200, 9000}},
      {"low scores, the last lines missing", "5\n4\n3\n", {7000, 6000, 5000, 4000, 3000, 2000, 1000, 5, 4, 3}},
  };
  for (const Case& c : cases) {
    ScoreWindow w;
    w.folder.Write("HighScores.txt", c.file);
    EXPECT_EQ(ReadHighScores(w.g), c.expected) << c.what;
    std::string written;
    // The file must be rewritten in sorted order, in the same padded CRLF layout as the defaults.
    for (int32_t score : c.expected) written += " " + std::to_string(score) + " \r\n";
    EXPECT_EQ(w.folder.Read("HighScores.txt"), written) << c.what;
  }
}

TEST(HighScoreFile, EachThemeHasItsOwnTable) {
  ScoreWindow w;
  Themes& t = w.g.settings.themes;
  t.themeFolders = {"", "Neon"};
  // Index 1 selects the "Neon" folder, so the table is read and created there and the root file is
  // left as it was.
  t.themeIndex = 1;
  std::filesystem::create_directories(w.folder.path / "Neon");
  w.folder.Write("HighScores.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  EXPECT_EQ(ReadHighScores(w.g), kDefaults);
  EXPECT_EQ(w.folder.Read("Neon/HighScores.txt"), kDefaultFile);
  EXPECT_EQ(w.folder.Read("HighScores.txt"), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
}

// Only players whose tookPart flag is set are merged. Player 1's 50000 stays out, and player 2's 0
// is below the tenth entry.
TEST(HighScoreFile, OnlyPlayersWhoTookPartAreMerged) {
  ScoreWindow w;
  Player* pl = w.g.players.players;
  pl[0].score = 9500;
  pl[1].score = 50000;  // left over from an earlier game
  pl[2].score = 0;
  w.g.front.tookPart[0] = w.g.front.tookPart[2] = -1;
  UpdateHighScores(w.g);
  const HighScoreTable expected = {10000, 9500, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000};
  EXPECT_EQ(ReadHighScores(w.g), expected);
}

TEST(HighScoreTable, TenLinesUnderTheMessageOfTheDayVanishingFromTheBottom) {
  ScoreWindow w;
  Graphics& x = w.g.gfx;
  int16_t motd = x.slotMotd;
  CreateTextObject(w.g, motd, "MESSAGE", false, -1, false, -1, 1.0f, 0, 0xC0C0C0, 0);
  int16_t gameOver = x.slotGameOver;
  CreateTextObject(w.g, gameOver, "GAME OVER", false, -1, false, -1, 4.0f, 0, 0xFFFFFF, 0);
  // The ten lines are chained under the message of the day. Each line's top is the line above's
  // bottom plus round(2 × size): a gap of 5 under the first line (size 2.5) and 4 under the
  // others. Lifetimes drop by 100 ms per line, so the bottom line (6100 ms) goes first.
  ShowHighScores(w.g);
  EXPECT_FALSE(x.textObjects[gameOver].visible);
  const char* texts[] = {"10,000", "9,000", "8,000", "7,000", "6,000", "5,000", "4,000", "3,000", "2,000", "1,000"};
  int16_t above = motd;
  for (int i = 0; i < kHighScoreLines; ++i) {
    SCOPED_TRACE(i);
    const TextObject& t = x.textObjects[x.highScoreSlots[i]];
    const TextObject& u = x.textObjects[above];
    EXPECT_EQ(t.text, texts[i]);
    EXPECT_FLOAT_EQ(t.size, i == 0 ? 2.5f : 2.0f);
    EXPECT_FLOAT_EQ(t.lifetime, 7000 - 100 * i);
    // Only the top line uses colour mode 1, and the others keep the fixed colour.
    EXPECT_EQ(t.colourMode, i == 0 ? 1 : 0);
    if (i > 0) {
      EXPECT_EQ(t.colour, 0x00C0FF);
    }
    EXPECT_EQ(t.y, u.y + u.height + RoundHalfEven(2 * t.size));
    EXPECT_EQ(t.x, RoundHalfEven(w.g.area.playCentreX - t.width / 2.0));
    above = x.highScoreSlots[i];
  }
  RemoveHighScores(w.g);
  EXPECT_TRUE(w.DynamicTexts().empty());
}

// A score line that expired early may have had its slot reused, and RemoveHighScores must then
// leave that other text alone.
TEST(HighScoreTable, RemovingLeavesOtherTextsThatTookAFreedSlot) {
  ScoreWindow w;
  Graphics& x = w.g.gfx;
  ShowHighScores(w.g);
  const int16_t last = x.highScoreSlots[9];
  RemoveTextObject(w.g, last);  // as its lifetime would
  int16_t other = -1;
  // Passing -1 asks for a free slot, and the slot the last score line freed is handed back.
  CreateTextObject(w.g, other, "EXIT ZARVO?", false, -1, false, -1, 1.0f, 0, 0xFFFFFF, 0);
  ASSERT_EQ(other, last);
  RemoveHighScores(w.g);
  EXPECT_EQ(w.DynamicTexts(), std::vector<std::string>{"EXIT ZARVO?"});
  // Showing the table again does not take the slot either.
  ShowHighScores(w.g);
  EXPECT_EQ(x.textObjects[other].text, "EXIT ZARVO?");
  // Eleven texts: the ten table lines plus the other text, so the tenth line found a different
  // slot.
  EXPECT_EQ(w.DynamicTexts().size(), 11u);
}

TEST(MessageOfTheDay, OneOfTheMessagesNeverTheHeader) {
  ScoreWindow w;
  // The first line is a header and is never shown. Quotes around a message are stripped, while a
  // comma inside them stays.
  w.folder.Write("MOTD.txt", "Messages: one per line\r\nFIRST\r\n\"SECOND, WITH A COMMA\"\r\nTHIRD\r\n");
  int16_t logo = w.g.gfx.slotLogo;
  CreateTextObject(w.g, logo, "ZARVO", false, -1, false, 0.25f, 5.0f, 0, 0xFFFFFF, 2);
  const TextObject& title = w.g.gfx.textObjects[logo];
  std::set<std::string> seen;
  // Sixty seeds give enough random picks to reach all three messages.
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SeedRandom(w.g.rng, seed);
    ShowMessageOfTheDay(w.g);
    const TextObject& t = w.g.gfx.textObjects[w.g.gfx.slotMotd];
    EXPECT_TRUE(t.visible);
    EXPECT_EQ(t.y, title.y + title.height + 2);
    EXPECT_EQ(t.colour, 0xC0C0C0);
    seen.insert(t.text);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"FIRST", "SECOND, WITH A COMMA", "THIRD"}));
}

TEST(MessageOfTheDay, MissingOrHeaderOnlyShowsNothing) {
  // A missing file (nullptr), an empty file and a header-only file all leave the slot hidden.
  for (const char* content : {static_cast<const char*>(nullptr), "", "Only a header\r\n"}) {
    ScoreWindow w;
    if (content) w.folder.Write("MOTD.txt", content);
    ShowMessageOfTheDay(w.g);
    EXPECT_FALSE(w.g.gfx.textObjects[w.g.gfx.slotMotd].visible) << (content ? content : "missing");
  }
}

}  // namespace
