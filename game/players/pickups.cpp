// Floating pickups: drift, gravity, edges, the fading outline and collection by a ship.
#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/world/world.h"

constexpr float kFadeMs = 3000;

// Edges as for ships, without the flash: wrap, or mirror and reverse.
static void KeepPickupInside(GameWindow& g, Weapon& w) {
  const PlayArea& a = g.area;
  const bool wrap = g.settings.style.wrapEdges != 0;
  if (w.x > a.playRight) {
    if (wrap) w.x -= a.playWidth; else w.x = a.playRight - (w.x - a.playRight), w.vx = -w.vx;
  }
  if (w.x < a.playLeft) {
    if (wrap) w.x += a.playWidth; else w.x = a.playLeft + (a.playLeft - w.x), w.vx = -w.vx;
  }
  if (w.y > a.playBottom) {
    if (wrap) w.y -= a.playHeight; else w.y = a.playBottom - (w.y - a.playBottom), w.vy = -w.vy;
  }
  if (w.y < a.playTop) {
    if (wrap) w.y += a.playHeight; else w.y = a.playTop + (a.playTop - w.y), w.vy = -w.vy;
  }
}

// The palette colour of the cycle, fading out over the pickup's last three seconds.
static int32_t PickupColour(const GameWindow& g, const Weapon& w) {
  const int32_t c = g.gfx.rainbowRgb[g.players.weapons.pickupCycle];
  if (w.lifeLeft >= kFadeMs) return c;
  const float f = std::max(w.lifeLeft / kFadeMs, 0.0f);
  const int32_t r = RoundHalfEven((c & 255) * f);
  const int32_t gr = RoundHalfEven((c >> 8 & 255) * f);
  const int32_t b = RoundHalfEven((c >> 16 & 255) * f);
  return r + 256 * gr + 65536 * b;
}

static void CollectPickup(GameWindow& g, int16_t instance) {
  Weapon& w = g.players.weapons.weapons[instance];
  for (int p = 0; p < kMaxPlayers; ++p) {
    const Player& s = g.players.players[p];
    if (!s.alive) continue;
    const float dx = s.x - w.x, dy = s.y - w.y, r = s.shipRadius + w.pickupRadius;
    if (!(dx < r && dy < r && std::sqrt(dx * dx + dy * dy) < r)) continue;
    // A pickup that runs out in the frame it is taken still goes to its taker.
    w.inUse = -1;
    GiveWeapon(g, p, instance, true);
    int16_t slot = -1;
    CreateTextObject(g, slot, w.name, true, s.x, true, s.y, 0.75f, 1000, s.colour, 1);
    return;
  }
}

void UpdatePickup(GameWindow& g, int16_t instance) {
  Weapon& w = g.players.weapons.weapons[instance];
  const float fs = g.area.frameScale;
  w.lifeLeft -= fs;
  if (w.lifeLeft < 1) w.inUse = 0;  // still moved, drawn and collectable this frame
  const Canvas& c = g.platform->canvas;
  if (g.settings.style.gravityOn && w.x > 0 && w.x <= c.width && w.y > 0 && w.y <= c.height) {
    float gx = 0, gy = 0;
    GravityAt(g, static_cast<float>(RoundHalfEven(w.x)), static_cast<float>(RoundHalfEven(w.y)), gx, gy);
    w.vx += gx * fs;
    w.vy += gy * fs;
    const float cap = g.gfx.junkSpeedCap;
    if (VectorLength(w.vx, w.vy) > cap) ScaleVectorTo(w.vx, w.vy, cap);
  }
  w.x += w.vx * fs;
  w.y += w.vy * fs;
  KeepPickupInside(g, w);
  if (w.drawn) EraseOutline(g, w.screenPoints, w.lastPoint);
  TransformShape(w.icon, w.lastPoint, 0, w.x, w.y, w.screenPoints);
  w.drawn = -1;
  DrawOutline(g, w.screenPoints, w.lastPoint, PickupColour(g, w));
  CollectPickup(g, instance);
}
