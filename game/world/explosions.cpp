// Explosions in progress: starting them (with copies across wrapping edges), growth, drawing, shake and slow motion.
#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/world/world.h"

// Starts explosions in free slots by copying a shape's values, with a random growth speed,
// rotation and damage, and adds copies across wrapping edges. Each frame UpdateExplosions advances
// active slots: it erases the last drawing, grows the scale, shakes the window, redraws in a
// fading colour and applies the blast. Slots that have ended are erased once, and the time scale
// follows whether any active explosion slows motion. ExplosionBlast damages and pushes junk,
// players, shots and enemies inside the scaled radius.
constexpr float kTwoPi = 6.2831855f;

void SpawnExplosion(GameWindow& g, int kind, float x, float y, float size, int owner) {
  if (kind < 0 || kind >= kExplosionShapes) return;
  StartExplosion(g, kind, x, y, size, owner);
  if (!g.settings.style.wrapEdges) return;
  const PlayArea& a = g.area;
  const ExplosionShape& s = g.world.explosions.explosionShapes[kind];
  // The largest size the shape reaches; a copy is needed only where that much crosses an edge.
  const float reach = s.maxScale * s.radius;
  const float w = a.playWidth, h = a.playHeight;
  const bool right = x + reach > a.playRight;
  const bool left = x - reach < a.playLeft;
  const bool bottom = y + reach > a.playBottom;
  const bool top = y - reach < a.playTop;
  if (right) StartExplosion(g, kind, x - w, y, size, owner);
  if (left) StartExplosion(g, kind, x + w, y, size, owner);
  if (bottom) StartExplosion(g, kind, x, y - h, size, owner);
  if (top) StartExplosion(g, kind, x, y + h, size, owner);
  // One corner copy, so an explosion in a corner shows in all four corners.
  if (right + left + bottom + top < 2 || !(right || left)) return;
  // The corner copy goes to the side opposite the horizontal edge that was crossed. Example near
  // the top right: copies start at (x-w, y), (x, y+h) and the corner (x-w, y+h).
  const float cx = right ? x - w : x + w;
  if (top)
    StartExplosion(g, kind, cx, y + h, size, owner);
  else if (bottom)
    StartExplosion(g, kind, cx, y - h, size, owner);
}

void StartExplosion(GameWindow& g, int kind, float x, float y, float size, int owner) {
  // A non-finite size is refused, because it would spread into every drawn point.
  if (kind < 0 || kind >= kExplosionShapes || !std::isfinite(size)) return;
  Explosions& ex = g.world.explosions;
  Explosion* e = nullptr;
  // A slot that is inactive but still drawn keeps pixels that must be erased first, so it is
  // passed over.
  for (Explosion& slot : ex.explosions)
    if (!slot.active && !slot.drawn) {
      e = &slot;
      break;
    }
  // When all 101 slots are busy, the explosion is dropped without notice.
  if (!e) return;
  const ExplosionShape& s = ex.explosionShapes[kind];
  e->active = -1;
  e->owner = static_cast<int16_t>(owner);
  e->kind = static_cast<int16_t>(kind);
  e->slowMotion = s.slowMotion;
  e->blast = s.blast;
  e->shake = s.shake;
  e->shakeAmount = s.shakeAmount;
  e->count = s.count;
  e->dots = s.dots;
  e->maxScale = s.maxScale;
  e->radius = s.radius;
  e->red = s.red;
  e->green = s.green;
  e->blue = s.blue;
  e->randomColour = s.randomColour;
  e->growthSpeed = s.growthSpeed * (Rnd(g) * 0.4f + 0.8f);
  e->growth = 0;  // the first frame adds nothing to the scale
  e->scale = size;
  e->x = x;
  e->y = y;
  // The points are turned by a random angle with the usual rotation formula.
  const float angle = Rnd(g) * kTwoPi;
  const float c = std::cos(angle), sn = std::sin(angle);
  for (int j = 0; j < s.count; ++j) {
    const ExplosionPoint& p = s.points[j];
    e->points[j] = {c * p.x - sn * p.y, c * p.y + sn * p.x};
  }
  e->damage = 0;
  e->frameDamage = 0;
  const GameStyle& st = g.settings.style;
  if (st.useHitPoints) {
    float d = s.damage;
    if (s.randomDamage) {
      // Two draws are averaged. Example: r1 = 0.9, r2 = 0.7 gives (0.4 + 0.2) / 2 = 0.3, so a
      // damage of 10 becomes 13.
      const float r1 = Rnd(g), r2 = Rnd(g);
      d += d * ((r1 - 0.5f) + (r2 - 0.5f)) / 2;
    }
    // Without hit points the damage stays 0.
    e->damage = d * st.damageScale;
  }
}

// Only marks the slots free; nothing is erased from the canvas.
void ClearExplosions(GameWindow& g) {
  for (Explosion& e : g.world.explosions.explosions) {
    e.active = 0;
    e.drawn = 0;
  }
}

namespace {

void EraseExplosion(GameWindow& g, const Explosion& e) {
  Canvas& c = g.platform->canvas;
  if (e.dots) {
    for (int j = 0; j < e.count; ++j) SetCanvasPixel(c, e.screenPoints[j].x, e.screenPoints[j].y, 0);
  } else {
    // count - 1 is the last index, the closing copy of point 0.
    EraseOutline(g, e.screenPoints, e.count - 1);
  }
}

int32_t FadedComponent(int component, float t) {
  return std::clamp(RoundHalfEven(component * t), 0, 255);
}

// The colour at fade t (1 = full, 0 = black); random colours come from the palette.
int32_t ExplosionColour(GameWindow& g, const Explosion& e, float t) {
  int red = e.red, green = e.green, blue = e.blue;
  if (e.randomColour) {
    const int16_t* part = g.gfx.rainbowParts[static_cast<int>(Rnd(g) * 255)];
    red = part[0];
    green = part[1];
    blue = part[2];
  }
  // The colour is packed as red + 256 x green + 65536 x blue, the layout the enemy colours use.
  return FadedComponent(red, t) | FadedComponent(green, t) << 8 | FadedComponent(blue, t) << 16;
}

// One frame of an active explosion: grow, end, shake, draw, blast.
void AdvanceExplosion(GameWindow& g, int slot) {
  Explosion& e = g.world.explosions.explosions[slot];
  const GameStyle& st = g.settings.style;
  if (!e.drawn) {
    const int16_t sound = g.world.explosions.explosionShapes[e.kind].sound;
    // The sound plays only on the first frame, since drawn is still 0 then.
    if (sound >= 0) PlaySound(g, sound, e.x);
  } else {
    EraseExplosion(g, e);
  }
  e.drawn = -1;

  // The growth used here is the one set by the previous frame.
  e.scale += e.growth * g.area.frameScale;
  const float f = e.scale / e.maxScale;
  // Growth eases with size. Example: at f = 0 it is the full growthSpeed, and at f = 1 it is (1 -
  // sin 1) ≈ 0.16 of it.
  e.growth = (1 - std::sin(f)) * e.growthSpeed;
  const bool ended = e.growthSpeed > 0 ? (f > 0.995f || e.scale >= e.maxScale) : (f < 0.005f || e.scale <= 1);
  if (ended) e.active = 0;  // still drawn this frame

  if (e.shake && st.screenShake) {
    const float a = static_cast<float>(e.shakeAmount);
    // The offset lies between -a and a, shrunk by (1 - f). Example: a = 10 and f = 0.5 keep it
    // within ±5 pixels.
    const int32_t ox = RoundHalfEven((Rnd(g) * 2 * a - a) * (1 - f));
    const int32_t oy = RoundHalfEven((Rnd(g) * 2 * a - a) * (1 - f));
    g.platform->SetWindowOffset(ox, oy);
  }

  for (int j = 0; j < e.count; ++j)
    e.screenPoints[j] = {RoundHalfEven(e.points[j].x * e.scale + e.x), RoundHalfEven(e.points[j].y * e.scale + e.y)};
  // t fades from 1 at scale 0 to 0 at maxScale; the clamp keeps it from going negative once f
  // passes 1.
  const float t = 1 - std::min(f, 1.0f);
  const int32_t colour = ExplosionColour(g, e, t);
  if (e.dots) {
    Canvas& c = g.platform->canvas;
    for (int j = 0; j < e.count; ++j) SetCanvasPixel(c, e.screenPoints[j].x, e.screenPoints[j].y, colour);
  } else {
    DrawOutline(g, e.screenPoints, e.count - 1, colour);
  }

  if (e.blast) {
    if (st.useHitPoints) e.frameDamage = e.damage * t * g.area.frameScale;
    // The blast acts only while t > 0.2, that is below 80% of maxScale.
    if (t > 0.2f) ExplosionBlast(g, slot);
  }
}

}  // namespace

void UpdateExplosions(GameWindow& g) {
  bool slowMo = false;
  const GameStyle& st = g.settings.style;
  for (int i = 0; i < kMaxExplosions; ++i) {
    Explosion& e = g.world.explosions.explosions[i];
    if (e.active) {
      AdvanceExplosion(g, i);
      if (e.slowMotion) slowMo = true;
    } else if (e.drawn) {
      // Shake ends by putting the window back at its rest position on the erase frame.
      if (e.shake && st.screenShake) g.platform->SetWindowOffset(0, 0);
      EraseExplosion(g, e);
      e.drawn = 0;
    }
  }
  // One active slow-motion explosion is enough to slow the whole game.
  g.area.timeScale = slowMo ? st.slowmoTimeScale : st.normalTimeScale;
}

namespace {

// Shots that can be shot down end as hit when they are inside the reach.
void BlastShots(GameWindow& g, float cx, float cy, float reach) {
  Shot* shots = g.players.weapons.shots;
  for (int i = 0; i < kMaxShots; ++i) {
    const Shot& s = shots[i];
    if (!s.active || !s.hitsShots) continue;
    if (VectorLength(s.x - cx, s.y - cy) < reach) EndShot(g, i, true);
  }
}

// Enemy ships are hit when their circle meets the reach, as junk is.
void BlastEnemies(GameWindow& g, float cx, float cy, float reach, int owner, float damage) {
  for (int i = 0; i < kEnemySlots; ++i) {
    const EnemyContact c = EnemyContactOf(g, i);
    if (!c.active) continue;
    // An enemy's radius is half its bounding box width.
    const float radius = (c.box.right - c.box.left) / 2;
    if (VectorLength(c.x - cx, c.y - cy) < radius + reach) HitEnemy(g, i, owner, damage);
  }
}

}  // namespace

void ExplosionBlast(GameWindow& g, int slot) {
  const Explosion& e = g.world.explosions.explosions[slot];
  const float cx = e.x, cy = e.y;
  // fabs keeps the reach positive even when the scale is negative.
  const float reach = std::fabs(e.radius * e.scale);
  const float damage = e.frameDamage;
  const float junkCap = g.gfx.junkSpeedCap;
  for (int i = 0; i < kMaxJunk; ++i) {
    JunkPiece& j = g.world.junk[i];
    if (!j.active) continue;
    const float r = j.radius + reach;
    const float dx = j.x - cx, dy = j.y - cy;
    // This cheap box test skips most pieces before the square root is taken.
    if (std::fabs(dx) >= r || std::fabs(dy) >= r) continue;
    const float dist = VectorLength(dx, dy);
    if (dist >= r) continue;
    HitJunkPiece(g, i, e.owner, damage);
    // A piece at the exact centre is hit but not pushed, which avoids a division by zero.
    if (dist > 0) {
      // Closer pieces are pushed harder. Example: r = 50, dist = 10 and a cap of 8 give a push of
      // 5 x 0.08 = 0.4.
      const float push = r / dist * (junkCap / 100);
      j.vx += dx / dist * push;
      j.vy += dy / dist * push;
      if (VectorLength(j.vx, j.vy) > junkCap) ScaleVectorTo(j.vx, j.vy, junkCap);
    }
  }
  const float shipPush = g.settings.style.maxShipSpeed / 100;
  for (int p = 0; p < kMaxPlayers; ++p) {
    Player& s = g.players.players[p];
    if (!s.joined || !s.alive || s.padDisconnected) continue;
    const float dx = s.x - cx, dy = s.y - cy;
    // Ships are tested against the reach alone; unlike junk, their own size is not added.
    if (std::fabs(dx) >= reach || std::fabs(dy) >= reach) continue;
    const float dist = VectorLength(dx, dy);
    if (dist >= reach) continue;
    DamageShip(g, p, e.owner, damage);
    if (dist > 0) {
      s.vx += dx / dist * (reach / dist) * shipPush;
      s.vy += dy / dist * (reach / dist) * shipPush;
    }
  }
  BlastShots(g, cx, cy, reach);
  BlastEnemies(g, cx, cy, reach, e.owner, damage);
}
