// Levels and waves: the pause and "Level" message, wave sizes, and the enemy timer.
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

// A play area, one one-piece tree, and the initial GameStyle rules.
struct LevelWindow : TestWindow {
  LevelWindow() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    g.gfx.junkSpeedCap = 0.2f;
    GameStyle& st = g.settings.style;
    st.maxJunk = 129;
    st.startingJunk = 4;
    st.newJunkPerLevel = 2;
    st.aiFrequency = 18;
    World& w = g.world;
    JunkType t;
    t.closeIndex = 1;
    t.radius = 10;
    t.appearChance = 1;
    w.junkTypes.push_back(t);
    w.junkTreeRoots.push_back(0);
    w.lastJunkType = 0;
    w.lastJunkTree = 0;
    g.shell.gameRunning = -1;
  }
  void Frame(float ms) {
    g.area.frameScale = ms;
    MoveJunk(g);
  }
  // The text object showing this text, or -1.
  int TextSlot(const std::string& text) const {
    for (int s = 0; s < kMaxTextObjects; ++s)
      if (g.gfx.textObjects[s].inUse && g.gfx.textObjects[s].text == text) return s;
    return -1;
  }
};

}  // namespace

TEST(Levels, AnEmptyFieldAnnouncesTheNextLevelThenSpawnsItsWave) {
  LevelWindow t;
  World& w = t.g.world;
  t.Frame(16);  // the first empty frame starts the pause
  EXPECT_EQ(w.waveDelay, 3000);
  const int slot = t.TextSlot("LEVEL 1");
  ASSERT_GE(slot, kFirstDynamicSlot);
  const TextObject& text = t.g.gfx.textObjects[slot];
  EXPECT_FLOAT_EQ(text.lifetime, 3000);
  EXPECT_FLOAT_EQ(text.size, 4.0f);
  EXPECT_EQ(text.colourMode, 1);
  int frames = 1;
  while (CountActiveJunk(t.g) == 0 && frames < 1000) {
    t.Frame(16);
    ++frames;
  }
  EXPECT_EQ(frames, 1 + 188);  // 3000 ms in 16 ms steps: 8 ms left after 187, over at 188
  EXPECT_EQ(w.level, 1);
  EXPECT_EQ(w.waveDelay, 0);
  EXPECT_EQ(CountActiveJunk(t.g), 1 * 2 + 4);
  EXPECT_FLOAT_EQ(w.enemyTimer, 82000);
  EXPECT_EQ(t.TextSlot("LEVEL 2"), -1);

  // Clearing that wave announces level 2; its wave is 2 x 2 + 4 pieces.
  for (JunkPiece& j : w.junk) j.active = 0;
  t.Frame(16);
  EXPECT_GE(t.TextSlot("LEVEL 2"), 0);
  t.Frame(3000);
  EXPECT_EQ(w.level, 2);
  EXPECT_EQ(CountActiveJunk(t.g), 8);
}

TEST(Levels, TheTitleScreenCountsLevelsWithoutMessages) {
  LevelWindow t;
  t.g.shell.gameRunning = 0;
  t.Frame(16);
  EXPECT_EQ(t.g.world.waveDelay, 3000);
  for (int s = kFirstDynamicSlot; s < kMaxTextObjects; ++s) EXPECT_FALSE(t.g.gfx.textObjects[s].inUse);
  // A game started during the pause gets the wave when it ends, without a message.
  t.g.shell.gameRunning = -1;
  t.Frame(2999);
  EXPECT_EQ(CountActiveJunk(t.g), 0);
  t.Frame(1);
  EXPECT_EQ(CountActiveJunk(t.g), 6);
  EXPECT_EQ(t.TextSlot("LEVEL 1"), -1);
}

TEST(Levels, WaveSizeIsCutToMaxJunk) {
  LevelWindow t;
  t.g.settings.style.maxJunk = 5;
  t.g.world.level = 30;
  t.Frame(16);
  t.Frame(3000);
  EXPECT_EQ(t.g.world.level, 31);
  EXPECT_EQ(CountActiveJunk(t.g), 5);
}

TEST(EnemySchedule, TimerFollowsTheLevelWithATenSecondFloor) {
  const struct {
    int16_t level;
    int activeJunk;
    float expected;
  } cases[] = {
      {1, 10, 82000}, {5, 10, 10000}, {6, 10, 10000}, {2, 10, 64000}, {2, 3, 32000}, {4, 3, 14000}, {5, 3, 10000},
  };
  for (const auto& c : cases) {
    LevelWindow t;
    t.g.world.level = c.level;
    for (int i = 0; i < c.activeJunk; ++i) t.g.world.junk[i].active = -1;
    t.g.world.enemyTimer = 5;
    t.g.area.frameScale = 10;
    EnemySchedule(t.g);
    EXPECT_FLOAT_EQ(t.g.world.enemyTimer, c.expected) << "level " << c.level << ", " << c.activeJunk << " pieces";
  }
  // Not yet due: only the countdown.
  LevelWindow t;
  t.g.world.enemyTimer = 100;
  t.g.area.frameScale = 100;
  EnemySchedule(t.g);
  EXPECT_FLOAT_EQ(t.g.world.enemyTimer, 0);
  // The title screen: every ten seconds, whatever the level.
  t.g.shell.gameRunning = 0;
  t.g.world.level = 1;
  t.g.area.frameScale = 1;
  EnemySchedule(t.g);
  EXPECT_FLOAT_EQ(t.g.world.enemyTimer, 10000);
}

TEST(EnemySchedule, DrawsStopWhenNothingCanBeAccepted) {
  LevelWindow t;
  SeedRandom(t.g.rng, 5);
  EXPECT_EQ(DrawAcceptedIndex(t.g, 4, [](int16_t) { return 0.0f; }), -1);
  EXPECT_EQ(DrawAcceptedIndex(t.g, 0, [](int16_t) { return 1.0f; }), -1);
  // Only index 2 can be taken.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(DrawAcceptedIndex(t.g, 4, [](int16_t k) { return k == 2 ? 1.0f : 0.0f; }), 2);
  // Every index comes up.
  int seen[4] = {};
  for (int i = 0; i < 400; ++i) ++seen[DrawAcceptedIndex(t.g, 4, [](int16_t) { return 1.0f; })];
  for (int n : seen) EXPECT_GT(n, 60);
}
