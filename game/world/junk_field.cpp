// The junk field: resetting the 129 slots for a wave, filling a wave, and breaking pieces apart.
#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "game/graphics/graphics.h"
#include "game/world/world.h"

constexpr float kTwoPi = 6.2831855f;
constexpr int kWaveDraws = 1001;  // tree draws per slot before the slot is left empty

// A sign draw first (negative when 0.5 or less), then the magnitude draw.
static float SignFirstDraw(GameWindow& g, float scale) {
  const bool negative = Rnd(g) <= 0.5f;
  const float v = Rnd(g) * scale;
  return negative ? -v : v;
}

float RandomJunkSpin(GameWindow& g, float factor) { return SignFirstDraw(g, kTwoPi * factor); }

// A magnitude draw, then its own sign draw: negative when the second exceeds 0.5.
static float SignedDraw(GameWindow& g, float scale) {
  const float v = Rnd(g) * scale;
  return Rnd(g) > 0.5f ? -v : v;
}

static void LimitJunkSpeed(const GameWindow& g, JunkPiece& j) {
  const float cap = g.gfx.junkSpeedCap;
  if (VectorLength(j.vx, j.vy) > cap) ScaleVectorTo(j.vx, j.vy, cap);
}

void PlaceJunkOutline(JunkPiece& j) {
  const float c = std::cos(j.angle), s = std::sin(j.angle);
  for (int k = 0; k <= j.closeIndex; ++k) {
    const float mx = static_cast<float>(j.modelPoints[k].x), my = static_cast<float>(j.modelPoints[k].y);
    j.screenPoints[k].x = RoundHalfEven(c * mx - s * my + j.x);
    j.screenPoints[k].y = RoundHalfEven(s * mx + c * my + j.y);
  }
}

void SetJunkBox(JunkPiece& j) {
  j.boxLeft = j.x - j.radius;
  j.boxRight = j.x + j.radius;
  j.boxTop = j.y - j.radius;
  j.boxBottom = j.y + j.radius;
}

static void TakeJunkShape(const JunkType& t, JunkPiece& j) {
  j.closeIndex = t.closeIndex;
  std::copy(t.vertices, t.vertices + t.closeIndex + 1, j.modelPoints);
  j.radius = t.radius;
  j.hitPoints = t.hitPoints;
}

void ResetJunkField(GameWindow& g) {
  Randomize(g);
  const PlayArea& a = g.area;
  const float cap = g.gfx.junkSpeedCap;
  // The divisor slows early waves: 2.1 at level 0, 1.0 from level 11 on.
  const float divisor = 2.0f * (50 + 5 * std::max(0, 11 - g.world.level)) / 100.0f;
  for (JunkPiece& j : g.world.junk) {
    j.active = 0;
    j.type = 0;
    j.angle = Rnd(g) * kTwoPi;
    j.spin = RandomJunkSpin(g, 0.0005f);
    if (g.world.rainMode) {
      j.y = a.playTop;
      j.x = Rnd(g) * a.playWidth + a.playLeft;
      j.vx = SignedDraw(g, cap * 0.5f);
      j.vy = Rnd(g) * cap;
    } else {
      if (Rnd(g) > 0.5f) {
        j.y = Rnd(g) * a.playHeight + a.playTop;
        j.x = Rnd(g) > 0.5f ? a.playLeft : a.playRight;
      } else {
        j.x = Rnd(g) * a.playWidth + a.playLeft;
        j.y = Rnd(g) <= 0.5f ? a.playBottom : a.playTop;
      }
      j.vx = SignedDraw(g, cap) / divisor;
      j.vy = SignedDraw(g, cap) / divisor;
    }
    LimitJunkSpeed(g, j);
  }
}

// One tree per slot, each accepted with its root's appear chance. A slot whose
// draws all fail stays out of play, so a tree set that can never be accepted
// gives an empty wave rather than an endless loop.
void SpawnWave(GameWindow& g, int count) {
  World& w = g.world;
  count = std::min({count, static_cast<int>(g.settings.style.maxJunk), kMaxJunk});
  if (count <= 0 || w.lastJunkTree < 0) return;
  Randomize(g);
  for (int i = 0; i < count; ++i) {
    int16_t root = -1;
    for (int draw = 0; draw < kWaveDraws && root < 0; ++draw) {
      const int t = RoundHalfEven(Rnd(g) * w.lastJunkTree);
      const int16_t candidate = w.junkTreeRoots[t];
      if (Rnd(g) <= w.junkTypes[candidate].appearChance) root = candidate;
    }
    JunkPiece& j = w.junk[i];
    // The slot may still show an outline of another shape: erase it with its own point count.
    if (j.drawn) EraseOutline(g, j.screenPoints, j.closeIndex);
    j.drawn = 0;
    if (root < 0) {
      j.active = 0;
      continue;
    }
    j.active = -1;
    j.type = root;
    TakeJunkShape(w.junkTypes[root], j);
    j.colour = w.junkColour1;
    SetJunkBox(j);
    PlaceJunkOutline(j);
  }
}

void SplitJunkPiece(GameWindow& g, int slot) {
  const World& w = g.world;
  const int16_t t = w.junk[slot].type;
  for (int b = 0; b <= w.lastJunkType; ++b)
    if (b != t && w.junkTypes[b].parentType == t) SpawnChildPiece(g, b, slot);
}

void SpawnChildPiece(GameWindow& g, int type, int parent) {
  World& w = g.world;
  int slot = -1;
  for (int i = 0; i < kMaxJunk && slot < 0; ++i)
    if (!w.junk[i].active && !w.junk[i].drawn) slot = i;
  if (slot < 0) return;
  const JunkType& t = w.junkTypes[type];
  const JunkPiece& p = w.junk[parent];
  JunkPiece& j = w.junk[slot];
  j.active = -1;
  j.type = static_cast<int16_t>(type);
  TakeJunkShape(t, j);
  j.angle = p.angle;
  const float c = std::cos(p.angle), s = std::sin(p.angle);
  j.x = p.x + t.spawnOffsetX * c - t.spawnOffsetY * s;
  j.y = p.y + t.spawnOffsetX * s + t.spawnOffsetY * c;
  const float half = g.gfx.junkSpeedCap * 0.5f;
  j.vx = p.vx + SignFirstDraw(g, half);
  j.vy = p.vy + SignFirstDraw(g, half);
  LimitJunkSpeed(g, j);
  j.spin = RandomJunkSpin(g, 0.0005f);
  j.colour = t.colourFlag >= 1 ? w.junkColour1 : w.junkColour2;
  // Box and outline now, so hit tests later in this frame see the child where it is.
  SetJunkBox(j);
  PlaceJunkOutline(j);
}
