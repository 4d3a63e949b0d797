// Enemy ships entering and leaving play: spawning, leaving, being hit, and drawing.
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/world/world.h"

constexpr float kTwoPi = 6.2831855f;
constexpr int kSpawnShape = 8;   // the flash a ship appears in
constexpr int kLeaveShape = 7;   // the puff it leaves in
constexpr int kSpawnTries = 10000;  // the clear-spot search gives up on a play area too small for it

static bool ValidSlot(int slot) { return slot >= 0 && slot < kEnemySlots; }

// Random points until one is farther than playWidth / 8 from every player
// record, joined or not.
static void PlaceClearOfPlayers(GameWindow& g, EnemyShip& e) {
  const PlayArea& a = g.area;
  for (int tries = 0; tries < kSpawnTries; ++tries) {
    e.x = Rnd(g) * a.playWidth + a.playLeft;
    e.y = Rnd(g) * a.playHeight + a.playTop;
    bool clear = true;
    for (const Player& p : g.players.players)
      if (VectorLength(e.x - p.x, e.y - p.y) <= a.playWidth / 8) clear = false;
    if (clear) return;
  }
}

void SpawnEnemy(GameWindow& g, int16_t type) {
  Enemies& en = g.world.enemies;
  if (type < 0 || type >= kMaxEnemyTypes || type > en.lastEnemyType) return;
  int slot = -1;
  for (int s = 0; s < kEnemySlots && slot < 0; ++s)
    if (!en.enemies[s].active) slot = s;
  if (slot < 0) return;
  const EnemyShip& t = en.enemyTypes[type];
  EnemyShip& e = en.enemies[slot];
  // A ship that left this frame is still on screen with its own point count.
  if (e.drawn) EraseOutline(g, e.screenPoints, e.closeIndex);
  e.drawn = 0;
  e.active = -1;
  e.used = -1;
  e.sound = t.sound;
  e.hitPoints = t.hitPoints;
  e.shipTargetChance = t.shipTargetChance;
  e.soundFile = t.soundFile;
  e.maxSpeed = t.maxSpeed;
  e.weapon = t.weapon;
  e.explosionShape = t.explosionShape;
  e.radius = t.radius;
  e.points = t.points;
  e.minLevel = t.minLevel;
  e.lifetime = t.lifetime;
  e.thrust = t.thrust;
  e.aimSpread = t.aimSpread;
  e.turnRate = t.turnRate;
  e.colour = t.colour;
  e.closeIndex = t.closeIndex;
  for (int j = 0; j <= t.closeIndex && j < kEnemyPoints; ++j) e.vertices[j] = t.vertices[j];
  e.fireTimer = t.fireInterval;
  e.retargetTimer = 0;  // a target is chosen on the first update
  e.typeIndex = type;
  PlaceClearOfPlayers(g, e);
  e.vx = e.vy = 0;
  e.angle = Rnd(g) * kTwoPi;
  SetEnemyBox(e);
  const float y0 = ExplosionShapeFirstY(g, kSpawnShape);
  SpawnExplosion(g, kSpawnShape, e.x, e.y, e.radius / (-2 * y0), -1);
}

void SetEnemyBox(EnemyShip& e) {
  e.boxLeft = e.x - e.radius;
  e.boxRight = e.x + e.radius;
  e.boxTop = e.y - e.radius;
  e.boxBottom = e.y + e.radius;
}

void ClearEnemies(GameWindow& g) {
  for (EnemyShip& e : g.world.enemies.enemies) e.active = 0;
  g.world.enemyTimer = 30000;
}

void SetAllEnemyShipTargetChances(GameWindow& g, float chance) {
  for (EnemyShip& e : g.world.enemies.enemies) e.shipTargetChance = chance;
}

EnemyContact EnemyContactOf(const GameWindow& g, int slot) {
  EnemyContact c;
  if (!ValidSlot(slot)) return c;
  const EnemyShip& e = g.world.enemies.enemies[slot];
  c.active = e.active != 0;
  c.x = e.x;
  c.y = e.y;
  c.box = {e.boxLeft, e.boxRight, e.boxTop, e.boxBottom};
  c.outline = e.screenPoints;
  c.closeIndex = e.closeIndex;
  return c;
}

// No active check: a collision may make a ship leave once per piece it touches,
// one puff each.
void EnemyLeaves(GameWindow& g, int slot) {
  if (!ValidSlot(slot)) return;
  EnemyShip& e = g.world.enemies.enemies[slot];
  e.active = 0;
  const float y0 = ExplosionShapeFirstY(g, kLeaveShape);
  SpawnExplosion(g, kLeaveShape, e.x, e.y, -(e.radius * 3) / y0, -1);
}

void HitEnemy(GameWindow& g, int slot, int attacker, float damage) {
  if (!ValidSlot(slot)) return;
  EnemyShip& e = g.world.enemies.enemies[slot];
  if (g.settings.style.useHitPoints) {
    e.hitPoints -= damage;
    if (e.hitPoints > 0) return;
  }
  e.active = 0;
  SpawnExplosion(g, e.explosionShape, e.x, e.y, 0, attacker);
  if (attacker >= 0 && attacker < kMaxPlayers) AwardPoints(g, attacker, e.points);
}

// The outline at the ship's heading and centre, rounded once.
static void PlaceEnemyOutline(EnemyShip& e) {
  const float c = std::cos(e.angle), s = std::sin(e.angle);
  for (int j = 0; j <= e.closeIndex && j < kEnemyPoints; ++j) {
    const float mx = static_cast<float>(e.vertices[j].x), my = static_cast<float>(e.vertices[j].y);
    e.screenPoints[j] = {RoundHalfEven(c * mx - s * my + e.x), RoundHalfEven(s * mx + c * my + e.y)};
  }
}

void DrawEnemies(GameWindow& g) {
  for (EnemyShip& e : g.world.enemies.enemies) {
    if (e.active) {
      if (e.drawn) EraseOutline(g, e.screenPoints, e.closeIndex);
      e.drawn = -1;
      PlaceEnemyOutline(e);
      DrawOutline(g, e.screenPoints, e.closeIndex, e.colour);
    } else if (e.drawn) {
      e.drawn = 0;
      EraseOutline(g, e.screenPoints, e.closeIndex);
    }
  }
}
