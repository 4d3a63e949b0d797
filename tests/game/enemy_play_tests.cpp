// A long stretch of a real game (shipped data, the frame's world steps) in
// which enemy ships come, fly, fire and are destroyed.
#include <cmath>
#include <set>

#include "game/graphics/graphics.h"
#include "game/graphics/hud.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "tests/game/test_window.h"

TEST(EnemyPlay, EnemiesComeFlyFireAndAreDestroyedInAGame) {
  TestWindow t;
  GameWindow& g = t.g;
  g.shell.skipStartupTest = -1;
  InitTextSlotNumbers(g);
  LoadSettings(g);
  GameStyle& st = g.settings.style;
  st.raceMode = 0;
  st.aiShipsOn = -1;
  st.startingLevel = 4;
  st.useHitPoints = -1;
  // A thin field: an enemy box touching a piece's box makes it leave at once.
  st.startingJunk = 3;
  st.newJunkPerLevel = 0;  // a destroyed ship is one whose hit points ran out
  ComputePlayArea(g);
  BuildRainbowPalette(g);
  int16_t result = 0;
  LoadAssets(g, 0, result);
  ScaleShapesToScreen(g);
  g.shell.gameRunning = -1;
  LayoutHud(g, true);
  g.world.level = st.startingLevel;
  ResetJunkField(g);
  ClearEnemies(g);
  // One player who spins and fires all the time and cannot die.
  JoinPlayer(g, 0);
  Player& p = g.players.players[0];

  const Enemies& en = g.world.enemies;
  const int firstEnemyWeapon = en.enemyTypes[0].weapon;
  std::set<int> kinds;
  int spawns = 0, destroyed = 0, left = 0, enemyShots = 0;
  float travelled = 0;
  bool wasActive[kEnemySlots] = {};
  float lastX[kEnemySlots] = {}, lastY[kEnemySlots] = {};
  bool shotSeen[kMaxShots] = {};
  for (int frame = 0; frame < 15000; ++frame) {
    p.alive = -1;
    p.invulnerable = -1;
    p.health = 100;
    p.turningRight = -1;
    p.thrusting = frame % 200 < 40 ? -1 : 0;
    RequestFire(g, 0, kSlotFire1);
    g.area.frameScale = 16;
    RunGameSteps(g);
    for (int s = 0; s < kMaxShots; ++s) {
      const Shot& shot = g.players.weapons.shots[s];
      if (!shot.active) {
        shotSeen[s] = false;
      } else if (!shotSeen[s]) {
        shotSeen[s] = true;
        if (shot.ownerWeapon == -1 && shot.typeIndex >= firstEnemyWeapon && !shot.isChild) ++enemyShots;
      }
    }
    for (int k = 0; k < kEnemySlots; ++k) {
      const EnemyShip& e = en.enemies[k];
      if (e.active && !wasActive[k]) {
        ++spawns;
        kinds.insert(static_cast<int>(e.typeIndex));
      } else if (e.active) {
        const float step = std::hypot(e.x - lastX[k], e.y - lastY[k]);
        if (step < 50) travelled += step;  // not the jumps across a wrapping edge
      } else if (wasActive[k]) {
        (e.hitPoints <= 0 ? destroyed : left) += 1;
      }
      wasActive[k] = e.active != 0;
      lastX[k] = e.x, lastY[k] = e.y;
    }
  }
  EXPECT_GE(spawns, 10);
  EXPECT_GE(kinds.size(), 3u);
  EXPECT_GT(travelled, 5000);
  EXPECT_GE(enemyShots, 50);
  EXPECT_GE(destroyed, 1);
  EXPECT_GT(p.score, 0);
  std::printf("  %d enemies of %zu kinds, %d destroyed, %d left, %d enemy shots, %.0f px flown\n", spawns,
              kinds.size(), destroyed, left, enemyShots, travelled);
}
