// Levels and waves: the pause and "Level" message between waves, and when enemy ships come.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/world/world.h"

constexpr int32_t kWavePause = 3000;   // game ms between the last piece and the next wave
constexpr float kMinEnemyGap = 10000;  // game ms
constexpr int kEnemyDraws = 1001;      // type draws before the schedule gives up for this turn

void WaveCheck(GameWindow& g) {
  World& w = g.world;
  const GameStyle& st = g.settings.style;
  if (w.waveDelay < 1) {
    w.waveDelay = kWavePause;
    if (g.shell.gameRunning) {
      int16_t slot = -1;
      CreateTextObject(g, slot, "Level " + std::to_string(w.level + 1), false, -1, false, -1, 4.0f, kWavePause,
                       0, 1);
    }
    return;
  }
  w.waveDelay = RoundHalfEven(static_cast<float>(w.waveDelay) - g.area.frameScale);
  if (w.waveDelay > 0) return;
  w.waveDelay = 0;
  ResetJunkField(g);
  if (w.level < INT16_MAX) w.level += 1;
  w.enemyTimer = (100 - st.aiFrequency * w.level) * 1000;
  SpawnWave(g, w.level * st.newJunkPerLevel + st.startingJunk);
}

int CountActiveJunk(const GameWindow& g) {
  int n = 0;
  for (const JunkPiece& j : g.world.junk)
    if (j.active) ++n;
  return n;
}

int16_t DrawAcceptedIndex(GameWindow& g, int count, const std::function<float(int16_t)>& chance) {
  if (count <= 0) return -1;
  for (int draw = 0; draw < kEnemyDraws; ++draw) {
    const int16_t t = static_cast<int16_t>(std::min(static_cast<int>(Rnd(g) * count), count - 1));
    if (Rnd(g) <= chance(t)) return t;
  }
  return -1;
}

// In a game a type waits for its minimum level; the title screen takes any.
static int16_t ChooseEnemyType(GameWindow& g, bool inGame) {
  const int16_t level = g.world.level;
  return DrawAcceptedIndex(g, LastEnemyType(g) + 1, [&g, inGame, level](int16_t t) {
    if (inGame && EnemyTypeMinLevel(g, t) > level) return -1.0f;
    return EnemyTypeAppearChance(g, t);
  });
}

void EnemySchedule(GameWindow& g) {
  World& w = g.world;
  const GameStyle& st = g.settings.style;
  w.enemyTimer -= g.area.frameScale;
  if (w.enemyTimer >= 0) return;
  if (!g.shell.gameRunning) {
    // Title-screen enemies only shoot junk.
    w.enemyTimer = kMinEnemyGap;
    const int16_t t = ChooseEnemyType(g, false);
    if (t >= 0) SpawnEnemy(g, t);
    SetAllEnemyShipTargetChances(g, 0);
    return;
  }
  w.enemyTimer = (100 - w.level * st.aiFrequency) * 1000;
  if (CountActiveJunk(g) < 4) w.enemyTimer /= 2;
  if (w.enemyTimer < kMinEnemyGap) w.enemyTimer = kMinEnemyGap;
  const int16_t t = ChooseEnemyType(g, true);
  if (t >= 0) SpawnEnemy(g, t);
}
