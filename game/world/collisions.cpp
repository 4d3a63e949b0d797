// Ship rams on junk, ship-to-ship bumps, enemy ships touching junk or ships, and shot hits.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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
    if (!s.alive || s.padDisconnected) continue;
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
      if (!o.alive || !o.joined || o.padDisconnected || s.ghost || o.ghost || !ShipBoxesOverlap(o, s)) continue;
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
      if (!s.alive || s.ghost || s.padDisconnected) continue;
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

// A shot turns the ship it hits off-centre and pushes it away from where its
// line enters the ship's circle.
static void ImpactPush(GameWindow& g, int d, const Shot& shot) {
  Player& s = g.players.players[d];
  float ux = shot.vx, uy = shot.vy;
  NormaliseVector(ux, uy);
  const float r = s.shipRadius, wx = -uy, wy = ux;
  float xx, xy;
  if (!SegmentsCross(s.x - r * wx, s.y - r * wy, s.x + r * wx, s.y + r * wy, shot.x - 1000 * ux,
                     shot.y - 1000 * uy, shot.x + 1000 * ux, shot.y + 1000 * uy, xx, xy))
    return;
  const float dist = VectorLength(s.x - xx, s.y - xy);
  const float h = std::sqrt(std::max(0.0f, r * r - dist * dist));
  if (h != 0) s.heading += std::atan(dist / h);
  float nx = s.x - (xx - h * ux), ny = s.y - (xy - h * uy);
  NormaliseVector(nx, ny);
  const float push = g.settings.style.maxShipSpeed * shot.damage / 100;
  s.vx += nx * push;
  s.vy += ny * push;
}

namespace {

enum class Target { None, Junk, Ship, Enemy, Shot };

// The candidate nearest the shot's position wins; ties keep the first found.
struct ShotCandidate {
  Target kind = Target::None;
  int index = -1;
  float best = 1000000;
  void Offer(Target k, int i, float distance) {
    if (distance < best) kind = k, index = i, best = distance;
  }
};

}  // namespace

// The shot's swept segment, lengthened by its reach at both ends.
static void ShotSegment(const Shot& s, float& ax, float& ay, float& bx, float& by) {
  const float dx = std::sin(s.angle), dy = -std::cos(s.angle);
  ax = s.prevX - s.reach * dx, ay = s.prevY - s.reach * dy;
  bx = s.x + s.reach * dx, by = s.y + s.reach * dy;
}

static bool SegmentCrossesOutline(float ax, float ay, float bx, float by, const CanvasPoint* outline, int closeIndex) {
  for (int e = 0; e < closeIndex; ++e)
    if (SegmentsCrossTest(ax, ay, bx, by, static_cast<float>(outline[e].x), static_cast<float>(outline[e].y),
                          static_cast<float>(outline[e + 1].x), static_cast<float>(outline[e + 1].y)))
      return true;
  return false;
}

namespace {

// The active junk pieces' boxes side by side in slot order, each edge in an
// array of its own, so that every shot tests all of them in one short loop
// four boxes at a time instead of going through the pieces themselves. The
// arrays run on to a whole number of 8-box blocks; the boxes past the count
// are never taken.
constexpr int kBoxBlock = 8;
constexpr int kBoxSlots = (kMaxJunk + kBoxBlock - 1) / kBoxBlock * kBoxBlock;

struct JunkBoxes {
  int count = 0;
  int16_t slot[kMaxJunk];
  alignas(16) float left[kBoxSlots], right[kBoxSlots], top[kBoxSlots], bottom[kBoxSlots];
};

void TakeJunkBoxes(const World& w, JunkBoxes& b) {
  b.count = 0;
  for (int j = 0; j < kMaxJunk; ++j) {
    const JunkPiece& p = w.junk[j];
    if (!p.active) continue;
    b.slot[b.count] = static_cast<int16_t>(j);
    b.left[b.count] = p.boxLeft;
    b.right[b.count] = p.boxRight;
    b.top[b.count] = p.boxTop;
    b.bottom[b.count++] = p.boxBottom;
  }
  for (int k = b.count; k < kBoxSlots; ++k) b.left[k] = b.right[k] = b.top[k] = b.bottom[k] = 0;
}

// SegmentMayTouchBox for every box at once, four lanes at a time (the same
// comparisons, so NaN ends are in reach of every box as there): inReach[k] is
// 1 or 0 for every box up to the count rounded up to a block.
using Lanes = float __attribute__((vector_size(16)));
using LaneMasks = int32_t __attribute__((vector_size(16)));

void MarkBoxesInReach(const JunkBoxes& b, float ax, float ay, float bx, float by, uint8_t* inReach) {
  const Lanes ax4 = {ax, ax, ax, ax}, ay4 = {ay, ay, ay, ay}, bx4 = {bx, bx, bx, bx}, by4 = {by, by, by, by};
  const int end = (b.count + kBoxBlock - 1) / kBoxBlock * kBoxBlock;
  for (int k = 0; k < end; k += 4) {
    Lanes l, r, t, m;
    std::memcpy(&l, b.left + k, sizeof l);
    std::memcpy(&r, b.right + k, sizeof r);
    std::memcpy(&t, b.top + k, sizeof t);
    std::memcpy(&m, b.bottom + k, sizeof m);
    const LaneMasks beyond = ((ax4 <= l) & (bx4 <= l)) | ((ax4 >= r) & (bx4 >= r)) | ((ay4 < t) & (by4 < t)) |
                             ((ay4 > m) & (by4 > m));
    for (int i = 0; i < 4; ++i) inReach[k + i] = static_cast<uint8_t>(beyond[i] + 1);
  }
}

}  // namespace

static ShotCandidate FindShotTarget(GameWindow& g, int index, int attacker, const JunkBoxes& boxes) {
  Weapons& ws = g.players.weapons;
  const Shot& shot = ws.shots[index];
  float ax, ay, bx, by;
  ShotSegment(shot, ax, ay, bx, by);
  auto distance = [&shot](float x, float y) { return VectorLength(shot.x - x, shot.y - y); };
  ShotCandidate c;
  alignas(8) uint8_t inReach[kBoxSlots];
  MarkBoxesInReach(boxes, ax, ay, bx, by, inReach);
  for (int k = 0; k < boxes.count; ++k) {
    if (k % kBoxBlock == 0) {  // most blocks hold no box in reach: skip them whole
      uint64_t block;
      std::memcpy(&block, inReach + k, sizeof block);
      if (!block) {
        k += kBoxBlock - 1;
        continue;
      }
    }
    if (!inReach[k]) continue;
    const JunkPiece& p = g.world.junk[boxes.slot[k]];
    if (SegmentCrossesOutline(ax, ay, bx, by, p.screenPoints, p.closeIndex))
      c.Offer(Target::Junk, boxes.slot[k], distance(p.x, p.y));
  }
  if (!shot.attached) {
    for (int d = 0; d < kMaxPlayers; ++d) {
      const Player& s = g.players.players[d];
      if (!s.alive || s.ghost || s.padDisconnected || (attacker >= 0 && d == attacker)) continue;
      if (!SegmentMayTouchBox(ax, ay, bx, by, {s.boxLeft, s.boxRight, s.boxTop, s.boxBottom})) continue;
      EnsureHull(g, d);
      if (SegmentCrossesHull(ax, ay, bx, by, s)) c.Offer(Target::Ship, d, distance(s.x, s.y));
    }
  }
  if (shot.ownerWeapon >= 0) {
    for (int e = 0; e < kEnemySlots; ++e) {
      const EnemyContact en = EnemyContactOf(g, e);
      if (!en.active || !en.outline || !SegmentMayTouchBox(ax, ay, bx, by, en.box)) continue;
      if (SegmentCrossesOutline(ax, ay, bx, by, en.outline, en.closeIndex))
        c.Offer(Target::Enemy, e, distance(en.x, en.y));
    }
  }
  if (shot.hitsShots) {
    const float dx = std::sin(shot.angle), dy = -std::cos(shot.angle), l = shot.reach;
    for (int o = 0; o < kMaxShots; ++o) {
      const Shot& other = ws.shots[o];
      if (o == index || !other.active) continue;
      if (SegmentsCrossTest(ax, ay, bx, by, other.prevX + l * dx, other.prevY + l * dy, other.x - l * dx,
                            other.y - l * dy))
        c.Offer(Target::Shot, o, distance(other.x, other.y));
    }
  }
  return c;
}

// A ship hit by a shot: pushed in any case; damaged by the rules of the game.
// False when a teammate's shot passes through.
static bool ShotHitsShip(GameWindow& g, int d, const Shot& shot, int attacker) {
  const GameStyle& st = g.settings.style;
  ImpactPush(g, d, shot);
  if (shot.ownerWeapon == -1 || (st.bulletsDamagePlayers && attacker < 0)) {
    DamageShip(g, d, -1, shot.damage);
    return true;
  }
  if (!st.bulletsDamagePlayers) return true;
  if (!st.bulletsHitTeammates && g.players.players[d].team == g.players.players[attacker].team) return false;
  DamageShip(g, d, attacker, shot.damage);
  return true;
}

// A shot riding on its ship shoves junk instead of hitting it.
static void ShoveJunk(GameWindow& g, JunkPiece& j, const Shot& shot, int attacker) {
  if (attacker >= 0) {
    Player& s = g.players.players[attacker];
    s.vx -= j.vx;
    s.vy -= j.vy;
    const float limit = g.settings.style.maxShipSpeed;
    if (VectorLength(s.vx, s.vy) > limit) ScaleVectorTo(s.vx, s.vy, limit);
  }
  j.vx += shot.vx;
  j.vy += shot.vy;
  const float cap = g.gfx.junkSpeedCap;
  if (VectorLength(j.vx, j.vy) > cap) ScaleVectorTo(j.vx, j.vy, cap);
}

// found: the shot met something, which may have changed the junk field.
static bool ShotHitTestWith(GameWindow& g, int index, const JunkBoxes& boxes, bool& found) {
  Weapons& ws = g.players.weapons;
  Shot& shot = ws.shots[index];
  shot.hitTested = -1;
  // The shot's own owner (-1 for enemy shots): its weapon instance may have
  // changed hands since it was fired.
  const int attacker = shot.owner;
  const ShotCandidate c = FindShotTarget(g, index, attacker, boxes);
  found = c.kind != Target::None;
  switch (c.kind) {
    case Target::Ship:
      return ShotHitsShip(g, c.index, shot, attacker);
    case Target::Enemy:
      HitEnemy(g, c.index, attacker, shot.damage);
      return true;
    case Target::Shot:
      EndShot(g, c.index, true);
      return true;
    case Target::Junk:
      if (shot.attached) {
        ShoveJunk(g, g.world.junk[c.index], shot, attacker);
        return false;
      }
      HitJunkPiece(g, c.index, attacker, shot.damage);
      return true;
    case Target::None:
      break;
  }
  return false;
}

bool ShotHitTest(GameWindow& g, int index) {
  JunkBoxes boxes;
  TakeJunkBoxes(g.world, boxes);
  bool found = false;
  return ShotHitTestWith(g, index, boxes, found);
}

// The boxes are taken again after every shot that met something: a hit may
// break, push or add pieces, and so may what the shot's end sets off.
void CollideShots(GameWindow& g) {
  JunkBoxes boxes;
  TakeJunkBoxes(g.world, boxes);
  for (int s = 0; s < kMaxShots; ++s) {
    if (!g.players.weapons.shots[s].active) continue;
    bool found = false;
    if (ShotHitTestWith(g, s, boxes, found)) EndShot(g, s, true);
    if (found) TakeJunkBoxes(g.world, boxes);
  }
}
