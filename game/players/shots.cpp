// Shots: creation, per-frame flight and drawing, and their end with explosions and child shots.
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/world/world.h"

constexpr int kLastExplosionKind = 50;

static bool ValidShot(int s) { return s >= 0 && s < kMaxShots; }

// A shot fired for `owner` (a player, or -1). The owner is kept with the shot:
// the weapon instance may be released and its slot taken by another player
// while the shot is still in flight.
static int16_t NewShot(GameWindow& g, int16_t weapon, int16_t owner, int16_t type, float angle, float x, float y,
                       float vx, float vy) {
  Weapons& ws = g.players.weapons;
  // An out-of-range type gives -1, as a full table does.
  if (type < 0 || type >= kMaxWeaponTypes) return -1;
  int16_t i = -1;
  for (int k = 0; k < kMaxShots && i < 0; ++k)
    if (!ws.shots[k].active && !ws.shots[k].drawn) i = static_cast<int16_t>(k);
  if (i < 0) return -1;
  const ShotType& t = ws.shotTypes[type];
  Shot& s = ws.shots[i];
  const bool fromWeapon = weapon >= 0 && weapon < kMaxWeapons;
  s.ownerWeapon = fromWeapon ? weapon : -1;
  // Without a valid weapon instance the shot has no owner, so no player gives it piercing,
  // steering, attachment, inherited velocity or ship colour.
  s.owner = fromWeapon ? owner : -1;
  const bool ownerShip = s.owner >= 0 && s.owner < kMaxPlayers;
  // Piercing is copied at creation; later changes to the ship do not reach shots in flight.
  s.piercing = ownerShip ? g.players.players[s.owner].piercing : 0;
  s.inheritVelocity = fromWeapon ? t.inheritVelocity : 0;
  s.active = -1;
  s.detached = s.isChild = s.hitTested = 0;
  s.childType = t.childType;
  s.colour = t.colour;
  s.hitSound = t.hitSound;
  s.steered = t.steered;
  s.attached = t.attached;
  s.reach = t.reach;
  s.hitsShots = t.hitsShots;
  s.maxSpeed = t.maxSpeed;
  s.speed = t.speed;
  s.acceleration = t.acceleration;
  s.explodeOnHit = t.explodeOnHit;
  s.explosionKind = t.explosionKind;
  s.explodeOnExpiry = t.explodeOnExpiry;
  s.explosionSize = t.explosionSize;
  s.lastPoint = t.lastPoint;
  for (int k = 0; k < kMaxOutlinePoints; ++k) s.outline[k] = t.outline[k];
  s.typeIndex = type;
  s.timeLeft = t.lifetime;
  s.x = s.prevX = x;
  s.y = s.prevY = y;
  s.angle = angle;
  s.vx = s.speed * std::sin(angle);
  // Heading 0 is up and angles run clockwise, as for ships: angle 0 gives vx 0, vy -speed.
  s.vy = -s.speed * std::cos(angle);
  if (s.inheritVelocity) {
    s.vx += vx;
    s.vy += vy;
  }
  s.damage = t.damage;
  const GameStyle& st = g.settings.style;
  if (st.useHitPoints) {
    if (t.randomDamage) {
      const float r1 = Rnd(g), r2 = Rnd(g);
      // Two draws are averaged around the base: damage 10 with draws 0.9 and 0.7 gives 10 + 10 ×
      // 0.6 / 2 = 13.
      s.damage = t.damage + t.damage * ((r1 - 0.5f) + (r2 - 0.5f)) / 2;
    }
    s.damage *= st.damageScale;
    // With a damage boost, the factor of the owner's item instance multiplies the damage; none of
    // this runs without hit points.
    if (ownerShip && g.players.players[s.owner].damageBoost) {
      const int16_t item = g.players.players[s.owner].weaponSlot[kSlotItem];
      if (item >= 0 && item < kMaxWeapons) s.damage *= ws.weapons[item].factor;
    }
  }
  return i;
}

int16_t CreateShot(GameWindow& g, int16_t weapon, int16_t type, float angle, float x, float y, float vx,
                   float vy) {
  const bool fromWeapon = weapon >= 0 && weapon < kMaxWeapons;
  // The owner is read from the instance at firing and kept by NewShot.
  const int16_t owner = fromWeapon ? g.players.weapons.weapons[weapon].owner : -1;
  return NewShot(g, weapon, owner, type, angle, x, y, vx, vy);
}

// Edges for shots with a reach: wrap (the previous point moves along, so the
// hit segment never spans the field) or bounce with the edge's flash.
static void KeepShotInside(GameWindow& g, Shot& s) {
  PlayArea& a = g.area;
  const bool wrap = g.settings.style.wrapEdges != 0;
  bool bounced = false;
  if (s.x > a.playRight) {
    if (wrap) s.x -= a.playWidth, s.prevX -= a.playWidth;
    else s.x = a.playRight - (s.x - a.playRight), s.vx = -s.vx, a.edgeFlashRight = 1, bounced = true;
  }
  if (s.x < a.playLeft) {
    if (wrap) s.x += a.playWidth, s.prevX += a.playWidth;
    else s.x = a.playLeft + (a.playLeft - s.x), s.vx = -s.vx, a.edgeFlashLeft = 1, bounced = true;
  }
  if (s.y > a.playBottom) {
    if (wrap) s.y -= a.playHeight, s.prevY -= a.playHeight;
    else s.y = a.playBottom - (s.y - a.playBottom), s.vy = -s.vy, a.edgeFlashBottom = 1, bounced = true;
  }
  if (s.y < a.playTop) {
    if (wrap) s.y += a.playHeight, s.prevY += a.playHeight;
    else s.y = a.playTop + (a.playTop - s.y), s.vy = -s.vy, a.edgeFlashTop = 1, bounced = true;
  }
  // After a bounce the angle follows the new velocity, so steering and the outline's rotation
  // match it.
  if (bounced) s.angle = HeadingOf(s.vx, s.vy);
}

static int32_t ShotColour(GameWindow& g, const Shot& s) {
  if (g.settings.style.bulletsShipColor) {
    // A piercing shot gets a new random colour each frame; ownerless shots keep the type colour.
    if (s.piercing) return RoundHalfEven(Rnd(g) * 16777215.0f);
    if (s.owner < 0 || s.owner >= kMaxPlayers) return s.colour;
    return g.players.players[s.owner].colour;
  }
  if (s.piercing) return g.gfx.rainbowRgb[static_cast<int>(Rnd(g) * 255)];
  return s.colour;
}

static void MoveShot(GameWindow& g, Shot& s) {
  const float fs = g.area.frameScale;
  s.prevX = s.x;
  s.prevY = s.y;
  float speed = VectorLength(s.vx, s.vy);
  const bool ownerShip = s.owner >= 0 && s.owner < kMaxPlayers;
  // An attached shot restarts each frame at its owner's centre before its velocity is added.
  if (s.attached && ownerShip) {
    s.x = g.players.players[s.owner].x;
    s.y = g.players.players[s.owner].y;
  }
  if (s.steered && ownerShip) {
    const Player& p = g.players.players[s.owner];
    // A steered shot turns by the owner's heading change this frame and keeps its speed.
    s.angle += p.heading - p.prevHeading;
    s.vx = speed * std::sin(s.angle);
    s.vy = -speed * std::cos(s.angle);
  }
  if (s.acceleration > 0) {  // once per frame, whatever its length
    s.vx += s.acceleration * std::sin(s.angle);
    s.vy -= s.acceleration * std::cos(s.angle);
    speed = VectorLength(s.vx, s.vy);
  }
  // Capped before gravity is added, so gravity can carry a shot past maxSpeed for the frame.
  if (speed > s.maxSpeed) ScaleVectorTo(s.vx, s.vy, s.maxSpeed);
  const Canvas& c = g.platform->canvas;
  const int32_t rx = RoundHalfEven(s.x), ry = RoundHalfEven(s.y);
  // Gravity applies only while the rounded position lies on the canvas, edges included.
  if (g.settings.style.gravityOn && rx >= 0 && rx <= c.width && ry >= 0 && ry <= c.height) {
    float gx = 0, gy = 0;
    GravityAt(g, static_cast<float>(rx), static_cast<float>(ry), gx, gy);
    s.vx += gx * fs;
    s.vy += gy * fs;
  }
  s.x += s.vx * fs;
  s.y += s.vy * fs;
  if (s.reach > 0) {
    KeepShotInside(g, s);
  } else {  // a fixed step per frame along the shot's direction
    // The step uses the type speed set at creation, not the current velocity, and no edge handling
    // runs for these shots.
    s.x = s.prevX + s.speed * std::sin(s.angle);
    s.y = s.prevY - s.speed * std::cos(s.angle);
  }
}

void UpdateShots(GameWindow& g) {
  Weapons& ws = g.players.weapons;
  for (int i = 0; i < kMaxShots; ++i) {
    Shot& s = ws.shots[i];
    if (!s.active) {
      // An ended shot's outline is erased once, then drawn is cleared, which frees its slot for
      // NewShot.
      if (s.drawn) EraseOutline(g, s.screenPoints, s.lastPoint - 1);
      s.drawn = 0;
      continue;
    }
    MoveShot(g, s);
    // The closing point is left out: a shot's outline is drawn open.
    if (s.drawn) EraseOutline(g, s.screenPoints, s.lastPoint - 1);
    TransformShape(s.outline, s.lastPoint, s.angle, s.x, s.y, s.screenPoints);
    s.drawn = -1;
    DrawOutline(g, s.screenPoints, s.lastPoint - 1, ShotColour(g, s));
    // Lifetime runs down after drawing, so a shot is shown on the frame it expires.
    s.timeLeft -= g.area.frameScale;
    if (s.timeLeft <= 0) EndShot(g, i, false);
  }
}

static void Explode(GameWindow& g, const Shot& s) {
  // Negative kinds mean no explosion; kinds above 50 are ignored.
  if (s.explosionKind >= 0 && s.explosionKind <= kLastExplosionKind)
    SpawnExplosion(g, s.explosionKind, s.x, s.y, s.explosionSize, s.owner);
}

// A ring of child shots in the directions of the shot's own weapon type.
static void ReleaseChildren(GameWindow& g, int shot) {
  Weapons& ws = g.players.weapons;
  const Shot& s = ws.shots[shot];
  if (s.childType < 0 || s.childType >= kMaxWeaponTypes) return;
  const WeaponType& own = ws.weaponTypes[s.typeIndex];
  // Children number the child type's lastShot plus one, capped at kMaxShotAngles, at angles from
  // the parent's own type.
  const int16_t last = ws.weaponTypes[s.childType].lastShot;
  const float x = s.x, y = s.y;
  // Children belong to the parent's owner, whoever holds its weapon slot now.
  const int16_t weapon = s.ownerWeapon, owner = s.owner, childType = s.childType;
  for (int k = 0; k <= last && k < kMaxShotAngles; ++k) {
    // Each angle deviates by up to the parent type's spread, to a side chosen at random.
    const bool minus = Rnd(g) <= 0.5f;
    const float deviation = Rnd(g) * own.spread;
    const float angle = own.shotAngles[k] + (minus ? -deviation : deviation);
    // Children start with no added velocity and are marked isChild, so they neither spawn children
    // nor lower their weapon's liveShots when they end.
    const int16_t child = NewShot(g, weapon, owner, childType, angle, x, y, 0, 0);
    if (child >= 0) ws.shots[child].isChild = -1;
  }
}

void EndShot(GameWindow& g, int shot, bool hit) {
  if (!ValidShot(shot)) return;
  Weapons& ws = g.players.weapons;
  Shot& s = ws.shots[shot];
  if (!s.active) return;
  // The hit test runs at most once per shot here; it can end this shot itself, after which nothing
  // more is done.
  if (!s.hitTested) {
    if (ShotHitTest(g, shot)) hit = true;
    if (!s.active) return;  // the test ended it already (shot against shot)
  }
  if (hit) {
    PlaySound(g, s.hitSound, s.x);
    if (s.explodeOnHit) Explode(g, s);
    // A piercing shot that hits stays active, keeps its liveShots count and releases no children.
    if (s.piercing) return;  // flies on
  } else if (s.explodeOnExpiry) {
    Explode(g, s);
  }
  s.active = 0;
  // Only a non-child shot still tied to its weapon lowers liveShots, never below 0.
  if (s.ownerWeapon >= 0 && !s.detached) {
    if (s.isChild) return;
    Weapon& w = ws.weapons[s.ownerWeapon];
    if (w.liveShots > 0) w.liveShots -= 1;
  }
  // A piercing shot that expires ends here but releases no children.
  if (!s.isChild && !s.piercing) ReleaseChildren(g, shot);
}
