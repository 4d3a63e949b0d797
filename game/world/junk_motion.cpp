// Junk in play: spin, gravity, drift, edges, and the erase-and-redraw of every outline.
#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/world/world.h"

static void ApplyJunkGravity(GameWindow& g, JunkPiece& j) {
  const int32_t ix = RoundHalfEven(j.x), iy = RoundHalfEven(j.y);
  const Canvas& c = g.platform->canvas;
  // The bounds the gravity map was built for; pixel column 0 and row 0 never pull.
  if (ix <= 0 || ix > c.width || iy <= 0 || iy > c.height) return;
  float gx, gy;
  GravityAt(g, static_cast<float>(ix), static_cast<float>(iy), gx, gy);
  // Acceleration is scaled by frameScale. Above the cap, both components are divided by speed /
  // cap, which keeps the direction. For example, speed 10 with cap 5 halves vx and vy.
  j.vx += gx * g.area.frameScale;
  j.vy += gy * g.area.frameScale;
  const float speed = VectorLength(j.vx, j.vy), cap = g.gfx.junkSpeedCap;
  if (speed > cap) {
    j.vx /= speed / cap;
    j.vy /= speed / cap;
  }
}

// Right, left, bottom, top, each on the already corrected position.
static void KeepJunkInside(GameWindow& g, JunkPiece& j) {
  PlayArea& a = g.area;
  if (g.settings.style.wrapEdges) {
    // Wrapping shifts the piece by one play width or height only. A piece more than that outside
    // stays outside until a later frame.
    if (j.x > a.playRight) j.x -= a.playWidth;
    if (j.x < a.playLeft) j.x += a.playWidth;
    if (j.y > a.playBottom) j.y -= a.playHeight;
    if (j.y < a.playTop) j.y += a.playHeight;
    return;
  }
  if (j.x > a.playRight) {
    // The position is mirrored about the edge, the velocity component is reversed, the edge flash
    // is set and the piece gets a new spin. For example, playRight 800 and x 805 give x 795.
    j.x = a.playRight - (j.x - a.playRight), j.vx = -j.vx, a.edgeFlashRight = 1;
    j.spin = RandomJunkSpin(g, 0.0005f);
  }
  if (j.x < a.playLeft) {
    j.x = a.playLeft + (a.playLeft - j.x), j.vx = -j.vx, a.edgeFlashLeft = 1;
    j.spin = RandomJunkSpin(g, 0.0005f);
  }
  if (j.y > a.playBottom) {
    j.y = a.playBottom - (j.y - a.playBottom), j.vy = -j.vy, a.edgeFlashBottom = 1;
    j.spin = RandomJunkSpin(g, 0.0005f);
  }
  if (j.y < a.playTop) {
    j.y = a.playTop + (a.playTop - j.y), j.vy = -j.vy, a.edgeFlashTop = 1;
    j.spin = RandomJunkSpin(g, 0.0005f);
  }
}

void MoveJunk(GameWindow& g) {
  // With no starting junk the field never moves and no wave check runs from here.
  if (g.settings.style.startingJunk < 1) return;
  const float fs = g.area.frameScale;
  const bool gravity = g.settings.style.gravityOn != 0;
  bool anyActive = false;
  for (JunkPiece& j : g.world.junk) {
    if (!j.active) continue;
    anyActive = true;
    // The order is spin, gravity on the velocity, drift, edges, then the box. The box comes last
    // so hit tests use the corrected position.
    j.angle += j.spin * fs;
    if (gravity) ApplyJunkGravity(g, j);
    j.x += j.vx * fs;
    j.y += j.vy * fs;
    KeepJunkInside(g, j);
    SetJunkBox(j);
  }
  // An empty field hands over to WaveCheck, which counts down the pause and then fills the next
  // wave.
  if (!anyActive) WaveCheck(g);
}

void DrawJunk(GameWindow& g) {
  if (g.settings.style.startingJunk <= 0) return;
  for (JunkPiece& j : g.world.junk) {
    if (j.active) {
      // The old outline is erased with its previous screen points before PlaceJunkOutline
      // overwrites them.
      if (j.drawn) EraseOutline(g, j.screenPoints, j.closeIndex);
      j.drawn = -1;
      PlaceJunkOutline(j);
      DrawOutline(g, j.screenPoints, j.closeIndex, j.colour);
    } else if (j.drawn) {
      // A piece leaving play is erased once and its flag is cleared, so later frames skip it.
      j.drawn = 0;
      EraseOutline(g, j.screenPoints, j.closeIndex);
    }
  }
}
