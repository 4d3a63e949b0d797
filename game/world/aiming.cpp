// Enemy aiming: what an enemy shoots at, direct aim for fast shots, and the
// leading search for slow ones.
#include <algorithm>
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/world/world.h"

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kTargetDraws = 201;
constexpr float kDirectAimSpeed = 100;  // pixels per game ms: at least this fast, no leading
constexpr int kLeadRounds = 50;
constexpr float kNoCrossing = 1000000;

// How far the times at which the shot and the target reach the crossing of
// their paths differ, as |target distance / shot distance - ratio|.
static float ArrivalError(float heading, float tx, float ty, float fx, float fy, float ex, float ey, float shotSpeed,
                          float ratio) {
  const float reach = 1024 * shotSpeed;  // where a shot is after 1024 ms
  float px = 0, py = 0;
  if (!SegmentsCross(ex, ey, ex + reach * std::sin(heading), ey - reach * std::cos(heading), tx, ty, fx, fy, px,
                     py))
    return kNoCrossing;
  const float dE = VectorLength(px - ex, py - ey);
  const float dT = VectorLength(px - tx, py - ty);
  return std::fabs(dT / dE - ratio);
}

float LeadAim(GameWindow& g, float tx, float ty, float vx, float vy, float ex, float ey, float speed) {
  const float s = std::fabs(speed), v = VectorLength(vx, vy);
  // A shot that does not move has no lead to find: it is aimed straight.
  if (v == 0 || s == 0) return HeadingOf0to2pi(tx - ex, ty - ey);
  const float ratio = v / s, tolerance = ratio / 1000;
  const float fx = tx + 1000 * vx, fy = ty + 1000 * vy;  // the target 1000 ms from now
  float a1 = HeadingOf0to2pi(tx - ex, ty - ey), a2 = HeadingOf0to2pi(fx - ex, fy - ey);
  if (std::fabs(a1 - a2) > kPi) (a1 < a2 ? a1 : a2) += kTwoPi;
  float hi = std::max(a1, a2), lo = std::min(a1, a2);
  for (int round = 0; round < kLeadRounds; ++round) {
    if (hi - lo < tolerance) return lo + (hi - lo) / 2;
    const float mid = lo + (hi - lo) / 2;
    const float e1 = ArrivalError(mid, tx, ty, fx, fy, ex, ey, s, ratio);
    const float e2 = ArrivalError(mid + 0.01f, tx, ty, fx, fy, ex, ey, s, ratio);
    if (e1 < tolerance) return mid;
    if (e2 < tolerance) return mid + 0.01f;
    if (e1 < e2)
      hi = mid;
    else
      lo = mid;
  }
  return Rnd(g) * kTwoPi;
}

// Draws slots uniformly until one is accepted; -1 after kTargetDraws misses.
template <typename Accept>
static int DrawTarget(GameWindow& g, int count, Accept accept) {
  for (int draw = 0; draw < kTargetDraws; ++draw) {
    const int k = std::min(static_cast<int>(Rnd(g) * count), count - 1);
    if (accept(k)) return k;
  }
  return -1;
}

void EnemyFire(GameWindow& g, int slot) {
  if (slot < 0 || slot >= kEnemySlots) return;
  EnemyShip& e = g.world.enemies.enemies[slot];
  bool found = false;
  if (Rnd(g) > e.shipTargetChance) {
    const int j = DrawTarget(g, kMaxJunk, [&g](int k) { return g.world.junk[k].active != 0; });
    if (j >= 0) {
      const JunkPiece& p = g.world.junk[j];
      e.aimX = p.x, e.aimY = p.y, e.aimVX = p.vx, e.aimVY = p.vy;
      found = true;
    }
  } else {
    const int d = DrawTarget(g, kMaxPlayers, [&g](int k) { return g.players.players[k].alive != 0; });
    if (d >= 0) {
      const Player& p = g.players.players[d];
      e.aimX = p.x, e.aimY = p.y, e.aimVX = p.vx, e.aimVY = p.vy;
      found = true;
    }
  }
  const bool validWeapon = e.weapon >= 0 && e.weapon < kMaxWeaponTypes;
  const float shotSpeed = validWeapon ? g.players.weapons.shotTypes[e.weapon].speed : 0;
  if (!found)
    e.fireAngle = Rnd(g) * kTwoPi;
  else if (shotSpeed >= kDirectAimSpeed)
    e.fireAngle = HeadingOf0to2pi(e.aimX - e.x, e.aimY - e.y);
  else
    e.fireAngle = LeadAim(g, e.aimX, e.aimY, e.aimVX, e.aimVY, e.x, e.y, shotSpeed);
  if (Rnd(g) <= 0.5f)
    e.fireAngle -= Rnd(g) * e.aimSpread;
  else
    e.fireAngle += Rnd(g) * e.aimSpread;
  // No weapon instance and no owner: it scores for nobody and can hit every player.
  if (validWeapon) CreateShot(g, -1, e.weapon, e.fireAngle, e.x, e.y, 0, 0);
}
