// Junk, gravity, enemies, explosions and levels; the junk field is reset for
// every wave, the whole record's play state at every game start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/enemy_state.h"
#include "game/world/explosion_state.h"
#include "game/world/gravity_state.h"
#include "platform/canvas.h"

constexpr int kMaxJunk = 129;
constexpr int kJunkPoints = 101;

struct JunkPiece {
  float x = 0, y = 0;       // centre, window pixels
  float vx = 0, vy = 0;     // pixels per game ms
  float spin = 0;           // radians per game ms
  float angle = 0;
  float radius = 0;
  int16_t active = 0;
  int16_t drawn = 0;        // outline on screen, erase before reuse
  int16_t type = 0;         // index into the junk types
  int16_t closeIndex = 0;
  CanvasPoint screenPoints[kJunkPoints] = {};
  CanvasPoint modelPoints[kJunkPoints] = {};
  float boxLeft = 0, boxRight = 0, boxTop = 0, boxBottom = 0;
  int32_t colour = 0;
  float hitPoints = 0;
};

struct World {
  JunkPiece junk[kMaxJunk];
  int16_t level = 0;
  float enemyTimer = 30000;  // game ms until the next enemy ship
  Explosions explosions;
  Enemies enemies;
  Gravity gravity;
};
