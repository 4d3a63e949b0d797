// Ship rams on junk, ship-to-ship bumps, and enemy ships touching junk or ships.
#include <algorithm>
#include <cmath>

#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/world/world.h"

constexpr float kTwoPi = 6.2831855f;
constexpr int kRamSound = 14;
constexpr int kMaxBumpSteps = 1000;  // one-pixel steps; hulls a few dozen pixels wide part long before

static bool BoxesOverlapStrict(const JunkPiece& j, float left, float right, float top, float bottom) {
  return j.boxRight > left && j.boxLeft < right && j.boxBottom > top && j.boxTop < bottom;
}

static bool ShipBoxesOverlap(const Player& k, const Player& i) {
  return k.boxRight >= i.boxLeft && k.boxLeft <= i.boxRight && k.boxBottom >= i.boxTop && k.boxTop <= i.boxBottom;
}

// The ship bounces off along the line between the centres with the piece's
// speed; the piece is thrown back harder the heavier (tougher) it is.
static void Ram(GameWindow& g, int i, int jSlot) {
  Player& s = g.players.players[i];
  JunkPiece& j = g.world.junk[jSlot];
  const GameStyle& st = g.settings.style;
  const float rs = VectorLength(s.vx - j.vx, s.vy - j.vy) / st.maxShipSpeed;
  float shipDamage = (Rnd(g) * 10 + 10) * j.hitPoints * rs;
  if (st.raceMode)
    shipDamage /= 5;
  else
    shipDamage = std::max(shipDamage, 50.0f);
  const float pieceDamage = s.health * rs;
  const float ps = VectorLength(s.vx, s.vy), js = VectorLength(j.vx, j.vy);
  float nx = s.x - j.x, ny = s.y - j.y;
  NormaliseVector(nx, ny);
  s.vx = js * nx;
  s.vy = js * ny;
  const float push = j.hitPoints * ps / 20;
  j.vx = -push * nx;
  j.vy = -push * ny;
  const float cap = g.gfx.junkSpeedCap;
  if (VectorLength(j.vx, j.vy) > cap) ScaleVectorTo(j.vx, j.vy, cap);
  const bool add = Rnd(g) <= 0.5f;
  const float spinChange = Rnd(g) * kTwoPi * 0.00025f;
  j.spin += add ? spinChange : -spinChange;
  HitJunkPiece(g, jSlot, i, pieceDamage);
  DamageShip(g, i, -1, shipDamage);
  PlaySound(g, kRamSound, j.x);
}

// Velocities are exchanged, then the ships are pushed apart a pixel at a time.
static void Bump(GameWindow& g, int k, int i) {
  Player& a = g.players.players[k];
  Player& b = g.players.players[i];
  const float avx = a.vx, avy = a.vy;
  a.vx = b.vx * 0.99f;
  a.vy = b.vy * 0.99f;
  b.vx = avx * 0.99f;
  b.vy = avy * 0.99f;
  float nx = (a.x - b.x) / 2, ny = (a.y - b.y) / 2;
  if (VectorLength(nx, ny) < 0.1f) {
    nx = Rnd(g) + 0.5f;
    ny = Rnd(g) + 0.5f;
  }
  NormaliseVector(nx, ny);
  for (int step = 0; step < kMaxBumpSteps; ++step) {
    a.x += nx, a.y += ny;
    b.x -= nx, b.y -= ny;
    ComputeHull(g, k);
    ComputeHull(g, i);
    if (!HullsCross(a, b)) break;
  }
}

void CollideShips(GameWindow& g) {
  const bool simple = g.settings.style.simpleCollisions != 0;
  for (int i = 0; i < kMaxPlayers; ++i) {
    Player& s = g.players.players[i];
    if (!s.alive) continue;
    if (!s.ghost) {
      for (int j = 0; j < kMaxJunk; ++j) {
        JunkPiece& piece = g.world.junk[j];
        if (!piece.active || !BoxesOverlapStrict(piece, s.boxLeft, s.boxRight, s.boxTop, s.boxBottom)) continue;
        bool hit = true;
        if (!simple) {
          EnsureHull(g, i);
          hit = OutlineCrossesHull(piece.screenPoints, piece.closeIndex, s);
        }
        if (hit) {
          // One ram per frame, and no bumps in that frame.
          Ram(g, i, j);
          return;
        }
      }
    }
    for (int k = i + 1; k < kMaxPlayers; ++k) {
      Player& o = g.players.players[k];
      if (!o.alive || !o.joined || s.ghost || o.ghost || !ShipBoxesOverlap(o, s)) continue;
      bool hit = true;
      if (!simple) {
        EnsureHull(g, i);
        EnsureHull(g, k);
        hit = HullsCross(o, s);
      }
      if (std::floor(o.x) == std::floor(s.x) && std::floor(o.y) == std::floor(s.y)) hit = true;
      if (hit) Bump(g, k, i);
    }
  }
}

void CollideEnemies(GameWindow& g) {
  const bool simple = g.settings.style.simpleCollisions != 0;
  for (int a = 0; a < kEnemySlots; ++a) {
    EnemyContact e = EnemyContactOf(g, a);
    if (!e.active) continue;
    // Junk: only the boxes count, and every overlapping piece repeats the leave.
    for (const JunkPiece& piece : g.world.junk)
      if (piece.active && BoxesOverlapStrict(piece, e.box.left, e.box.right, e.box.top, e.box.bottom))
        EnemyLeaves(g, a);
    for (int d = 0; d < kMaxPlayers; ++d) {
      Player& s = g.players.players[d];
      if (!s.alive || s.ghost) continue;
      if (!(s.boxRight >= e.box.left && s.boxLeft <= e.box.right && s.boxBottom >= e.box.top &&
            s.boxTop <= e.box.bottom))
        continue;
      bool hit = true;
      if (!simple) {
        EnsureHull(g, d);
        hit = e.outline && OutlineCrossesHull(e.outline, e.closeIndex, s);
      }
      if (hit) {
        HitEnemy(g, a, d, 1000);
        DamageShip(g, d, -1, 1000);
      }
    }
  }
}
