// Enemy ships in flight: lifetime, target choice, firing times, gravity, steering, thrust and edges.
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/world/world.h"

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kFarAway = 10000000;    // distance the nearest-player search starts from
constexpr float kNoPlayerFound = 500000;
constexpr float kTitleRetarget = 2500;  // game ms between random destinations on the title

static const EnemyShip& TypeOf(const GameWindow& g, const EnemyShip& e) {
  const int t = static_cast<int>(e.typeIndex);
  return g.world.enemies.enemyTypes[t >= 0 && t < kMaxEnemyTypes ? t : 0];
}

void ChooseEnemyTarget(GameWindow& g, int slot) {
  EnemyShip& e = g.world.enemies.enemies[slot];
  float best = kFarAway;
  e.target = -1;
  for (int p = 0; p < kMaxPlayers; ++p) {
    const Player& s = g.players.players[p];
    if (!s.alive) continue;
    const float d = VectorLength(s.x - e.x, s.y - e.y);
    if (d < best) {
      best = d;
      e.target = static_cast<int16_t>(p);
    }
  }
  if (best <= kNoPlayerFound) return;
  e.target = -1;
  const PlayArea& a = g.area;
  e.destX = Rnd(g) * a.playWidth + a.playLeft;
  e.destY = Rnd(g) * a.playHeight + a.playTop;
  if (!g.shell.gameRunning) e.retargetTimer = kTitleRetarget;
}

float IntoZeroToTwoPi(float a) {
  if (!std::isfinite(a)) return 0;
  // A heading a few turns out comes back by whole turns, as it always has. One
  // far out (a turn rate of 1e7 a game ms) is brought back by the remainder of
  // a division instead: adding 2 pi to it no longer changes the float.
  constexpr float kFewTurns = 8 * kTwoPi;
  if (a < -kFewTurns || a > kFewTurns) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a;
  }
  while (a < 0) a += kTwoPi;
  while (a > kTwoPi) a -= kTwoPi;
  return a;
}

// Turns at the ship's rate towards its target. Only a positive turn snaps onto
// the desired heading; a negative one may pass it by less than a step and come
// back from the other side.
void SteerEnemy(GameWindow& g, int slot) {
  EnemyShip& e = g.world.enemies.enemies[slot];
  float ax = e.destX, ay = e.destY;
  if (e.target >= 0 && e.target < kMaxPlayers) {
    ax = g.players.players[e.target].x;
    ay = g.players.players[e.target].y;
  }
  e.desiredAngle = IntoZeroToTwoPi(HeadingOf(ax - e.x, ay - e.y));
  e.angle = IntoZeroToTwoPi(e.angle);
  float diff = e.desiredAngle - e.angle;
  if (std::fabs(diff) > kPi) diff = -diff;
  e.turnStep = diff > 0 ? e.turnRate : -e.turnRate;
  if (std::fabs(e.desiredAngle - e.angle) < e.turnStep) {
    e.angle = e.desiredAngle;
    e.turnStep = 0;
  } else {
    e.angle += g.area.frameScale * e.turnStep;
  }
}

// The pull of the cell under the ship, within the window the map covers, and
// the junk speed cap.
static void ApplyEnemyGravity(GameWindow& g, EnemyShip& e) {
  const Canvas& c = g.platform->canvas;
  if (!(e.x > 0 && e.x <= c.width && e.y > 0 && e.y <= c.height)) return;
  float gx, gy;
  GravityAt(g, static_cast<float>(RoundHalfEven(e.x)), static_cast<float>(RoundHalfEven(e.y)), gx, gy);
  e.vx += gx * g.area.frameScale;
  e.vy += gy * g.area.frameScale;
  const float cap = g.gfx.junkSpeedCap;
  if (VectorLength(e.vx, e.vy) > cap) ScaleVectorTo(e.vx, e.vy, cap);
}

// Right, left, bottom, top, as for junk; a bounce leaves the heading alone.
static void KeepEnemyInside(GameWindow& g, EnemyShip& e) {
  PlayArea& a = g.area;
  if (g.settings.style.wrapEdges) {
    if (e.x > a.playRight) e.x -= a.playWidth;
    if (e.x < a.playLeft) e.x += a.playWidth;
    if (e.y > a.playBottom) e.y -= a.playHeight;
    if (e.y < a.playTop) e.y += a.playHeight;
    return;
  }
  if (e.x > a.playRight) e.x = a.playRight - (e.x - a.playRight), e.vx = -e.vx, a.edgeFlashRight = 1;
  if (e.x < a.playLeft) e.x = a.playLeft + (a.playLeft - e.x), e.vx = -e.vx, a.edgeFlashLeft = 1;
  if (e.y > a.playBottom) e.y = a.playBottom - (e.y - a.playBottom), e.vy = -e.vy, a.edgeFlashBottom = 1;
  if (e.y < a.playTop) e.y = a.playTop + (a.playTop - e.y), e.vy = -e.vy, a.edgeFlashTop = 1;
}

void UpdateEnemies(GameWindow& g) {
  const float ft = g.area.frameScale;
  const bool gravity = g.settings.style.gravityOn != 0;
  for (int slot = 0; slot < kEnemySlots; ++slot) {
    EnemyShip& e = g.world.enemies.enemies[slot];
    if (!e.active) continue;
    e.lifetime -= ft;
    if (e.lifetime <= 0) {
      EnemyLeaves(g, slot);
      continue;
    }
    const EnemyShip& type = TypeOf(g, e);
    e.retargetTimer -= ft;
    if (e.retargetTimer < 0) {
      e.retargetTimer = (Rnd(g) + 0.5f) * type.retargetInterval;
      ChooseEnemyTarget(g, slot);
    }
    e.fireTimer -= ft;
    if (e.fireTimer < 0) {
      e.fireTimer = (Rnd(g) * 0.4f + 0.8f) * type.fireInterval;
      EnemyFire(g, slot);
    }
    if (gravity) ApplyEnemyGravity(g, e);
    SteerEnemy(g, slot);
    e.vx += e.thrust * std::sin(e.angle) * ft;
    e.vy -= e.thrust * std::cos(e.angle) * ft;
    if (VectorLength(e.vx, e.vy) > e.maxSpeed) ScaleVectorTo(e.vx, e.vy, e.maxSpeed);
    e.x += e.vx * ft;
    e.y += e.vy * ft;
    KeepEnemyInside(g, e);
    SetEnemyBox(e);
  }
}
