// Scoring: bonus ships, kills between players, ship hit points, junk destroyed, sprees, revenge.
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

namespace {

// Two players in play; a junk tree of a root (hit points 20, 10 points) with two children (30 points each).
struct ScoreWindow : TestWindow {
  ScoreWindow() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    g.gfx.shipRadius = 10;
    g.gfx.junkSpeedCap = 0.2f;
    GameStyle& st = g.settings.style;
    st.raceMode = 0;
    st.useHitPoints = -1;
    st.junkPickups = 0;
    st.bonusShipEvery = 15000;
    st.maxLives = 6;
    st.playerKillScore = 500;
    g.settings.spreeMessages[0] = "Killing spree";
    g.settings.spreeMessages[1] = "Rampage";
    g.settings.spreeMessages[2] = "Unstoppable";
    for (int p = 0; p < 2; ++p) {
      JoinPlayer(g, p);
      g.players.players[p].alive = -1;
      g.players.players[p].lives = 3;
      g.players.players[p].colour = 0x123456;
    }
    World& w = g.world;
    for (int i = 0; i < 3; ++i) {
      JunkType t;
      t.closeIndex = 1;
      t.radius = 10;
      t.parentType = 0;
      t.points = i == 0 ? 10 : 30;
      t.hitPoints = i == 0 ? 20 : 5;
      w.junkTypes.push_back(t);
    }
    w.lastJunkType = 2;
  }
  Player& P(int p) { return g.players.players[p]; }
  JunkPiece& Piece(int slot, int type = 0) {
    JunkPiece& j = g.world.junk[slot];
    j = JunkPiece{};
    j.active = -1;
    j.type = static_cast<int16_t>(type);
    j.hitPoints = g.world.junkTypes[type].hitPoints;
    j.closeIndex = 1;
    j.x = 400, j.y = 300;
    return j;
  }
  int TextSlot(const std::string& text) const {
    for (int s = 0; s < kMaxTextObjects; ++s)
      if (g.gfx.textObjects[s].inUse && g.gfx.textObjects[s].text == text) return s;
    return -1;
  }
};

}  // namespace

TEST(Scoring, BonusShipsComeEveryFifteenThousandPoints) {
  ScoreWindow t;
  Player& s = t.P(0);
  EXPECT_EQ(s.pointsToBonus, 15000);
  AwardPoints(t.g, 0, 14000);
  EXPECT_EQ(s.lives, 3);
  AwardPoints(t.g, 0, 2000);
  EXPECT_EQ(s.lives, 4);
  EXPECT_EQ(s.pointsToBonus, 14000);
  EXPECT_EQ(s.score, 16000);
  const int slot = t.TextSlot("BONUS SHIP!");
  ASSERT_GE(slot, 0);
  EXPECT_EQ(t.g.gfx.textObjects[slot].colour, 0x123456);
  EXPECT_FLOAT_EQ(t.g.gfx.textObjects[slot].lifetime, 1500);
  // At the ship limit the bonus is only a message.
  s.lives = 6;
  AwardPoints(t.g, 0, 14000);
  EXPECT_EQ(s.lives, 6);
  EXPECT_GE(t.TextSlot("SHIPS MAXED!"), 0);
  // One ship per award, however large: the ship still owed comes with the next award.
  AwardPoints(t.g, 1, 40000);
  EXPECT_EQ(t.P(1).lives, 4);
  EXPECT_EQ(t.P(1).pointsToBonus, 15000 - 40000 + 15000);
  AwardPoints(t.g, 1, -500);
  EXPECT_EQ(t.P(1).score, 39500);
  EXPECT_EQ(t.P(1).lives, 5);
  EXPECT_EQ(t.P(1).pointsToBonus, -10000 + 500 + 15000);
}

TEST(Scoring, HugePointsSaturateInsteadOfWrapping) {
  // Points near 2^31 from a junk file, or a kill score of 1e9, awarded again and again.
  ScoreWindow t;
  Player& s = t.P(0);
  for (int i = 0; i < 3; ++i) AwardPoints(t.g, 0, 2147483000);
  EXPECT_EQ(s.score, INT32_MAX);
  for (int i = 0; i < 5; ++i) AwardPoints(t.g, 1, -1000000000);
  EXPECT_EQ(t.P(1).score, INT32_MIN);
  EXPECT_LE(t.P(1).pointsToBonus, INT32_MAX);
}

TEST(Scoring, KillsBetweenPlayersAndHitPoints) {
  const struct {
    int16_t killerTeam;
    int32_t expected;
  } cases[] = {{1, 500}, {0, -500}};
  for (const auto& c : cases) {
    ScoreWindow t;
    t.P(0).team = 0;
    t.P(1).team = c.killerTeam;
    DamageShip(t.g, 0, 1, 40);  // 100 - 40 leaves 60: no death, no points
    EXPECT_FLOAT_EQ(t.P(0).health, 60);
    EXPECT_TRUE(t.P(0).alive);
    EXPECT_EQ(t.P(1).score, 0);
    DamageShip(t.g, 0, 1, 60);
    EXPECT_FALSE(t.P(0).alive);
    EXPECT_EQ(t.P(0).lives, 2);
    EXPECT_FLOAT_EQ(t.P(0).health, 0);
    EXPECT_EQ(t.P(0).respawnDelay, 3000);
    EXPECT_EQ(t.P(1).score, c.expected);
    DamageShip(t.g, 0, 1, 60);  // out of play: ignored
    EXPECT_EQ(t.P(0).lives, 2);
    EXPECT_EQ(t.P(1).score, c.expected);
  }
}

TEST(Scoring, DestroyedJunkScoresSplitsAndCountsTowardsSprees) {
  ScoreWindow t;
  JunkPiece& j = t.Piece(0);
  HitJunkPiece(t.g, 0, 0, 15);  // 20 - 15: survives
  EXPECT_TRUE(j.active);
  EXPECT_FLOAT_EQ(j.hitPoints, 5);
  EXPECT_EQ(t.P(0).score, 0);
  HitJunkPiece(t.g, 0, 0, 15);
  EXPECT_FALSE(j.active);
  EXPECT_TRUE(t.g.world.junk[1].active);  // the two children
  EXPECT_TRUE(t.g.world.junk[2].active);
  EXPECT_EQ(t.P(0).score, 10);
  EXPECT_EQ(t.P(0).junkKills, 1);
  HitJunkPiece(t.g, 0, 0, 100);  // already broken: nothing more
  EXPECT_EQ(t.P(0).score, 10);
  EXPECT_FALSE(t.g.world.junk[3].active);
  // Without an attacker nobody scores, but the piece still breaks.
  HitJunkPiece(t.g, 1, -1, 100);
  EXPECT_FALSE(t.g.world.junk[1].active);
  EXPECT_EQ(t.P(0).score, 10);
  // Without hit points any hit breaks a piece.
  t.g.settings.style.useHitPoints = 0;
  HitJunkPiece(t.g, 2, 1, 0);
  EXPECT_FALSE(t.g.world.junk[2].active);
  EXPECT_EQ(t.P(1).score, 30);
}

TEST(Scoring, SpreeMessagesAtFiftyHundredAndTwoHundredKills) {
  const struct {
    int32_t before;
    const char* text;
    float size;
  } cases[] = {{49, "KILLING SPREE", 3.0f}, {99, "RAMPAGE", 4.0f}, {199, "UNSTOPPABLE", 6.0f}};
  for (const auto& c : cases) {
    ScoreWindow t;
    t.P(0).junkKills = c.before;
    t.Piece(0, 1);
    HitJunkPiece(t.g, 0, 0, 100);
    EXPECT_EQ(t.P(0).junkKills, c.before + 1);
    const int slot = t.TextSlot(c.text);
    ASSERT_GE(slot, kFirstDynamicSlot) << c.text;
    const TextObject& m = t.g.gfx.textObjects[slot];
    EXPECT_FLOAT_EQ(m.size, c.size);
    EXPECT_FLOAT_EQ(m.lifetime, 1500);
    EXPECT_EQ(m.colour, 0x123456);
  }
  // From 201 on the counter stays and nothing is shown.
  ScoreWindow t;
  t.P(0).junkKills = 200;
  for (int i = 0; i < 3; ++i) {
    t.Piece(i, 1);
    HitJunkPiece(t.g, i, 0, 100);
    EXPECT_EQ(t.P(0).junkKills, 201);
  }
  for (int s = kFirstDynamicSlot; s < kMaxTextObjects; ++s) EXPECT_FALSE(t.g.gfx.textObjects[s].inUse);
}

// The whole program, shipped data: a minute of game time firing and turning.
TEST(PlayedGame, AScriptedMinuteBreaksJunkAndScores) {
  TestWindow t;
  std::string script = "30 press SPACE\n60 down COMMA\n";  // start, then hold fire 1
  for (int f = 100; f < 3900; f += 150) script += std::to_string(f) + " hold X 25\n";  // turn a little now and then
  script += "3900 up COMMA\n" + QuitThroughMenu(3910) + "4010 press Y\n";
  std::string error;
  ASSERT_TRUE(t.platform->ParseScript(script, error)) << error;
  t.g.options.commandLine = "notest";
  SeedRandom(t.g.rng, 2024);
  EXPECT_EQ(RunGameProgram(t.g), 0);
  EXPECT_TRUE(t.g.shell.quitting);
  EXPECT_LT(t.platform->passCount, 4100);  // ended by the answer, not by running out
  const Player& p1 = t.g.players.players[0];
  EXPECT_GT(p1.score, 0);
  EXPECT_GE(t.g.world.level, 1);
  // Broken pieces leave smaller ones behind: some piece in play or dying is not a tree's root.
  bool childSeen = false;
  for (const JunkPiece& j : t.g.world.junk)
    if ((j.active || j.drawn) && j.type >= 0 && j.type < static_cast<int>(t.g.world.junkTypes.size()))
      childSeen = childSeen || t.g.world.junkTypes[j.type].parentType != j.type;
  EXPECT_TRUE(childSeen);
}
