// Enemy ship types (refilled by every asset load) and the four enemy ships in
// play (taken out of play at every game start and on the title).
#pragma once
#include <cstdint>
#include <string>

#include "platform/canvas.h"

constexpr int kMaxEnemyTypes = 32;   // type indices 0..31
constexpr int kMaxEnemyListNames = 256;
constexpr int kEnemySlots = 4;       // ships in play at once
constexpr int kEnemyPoints = 64;     // outline slots: vertices 0..N and the closing copy of vertex 0

// One enemy kind as read from its file, or one ship in play (a copy of its
// type plus its run-time state). Lengths and speeds are pixels after the scaling pass.
struct EnemyShip {
  float appearChance = 0;      // 0..1: chance a drawn type is accepted
  float minLevel = 0;          // not chosen in a game while the level is below this
  int16_t weapon = -1;         // weapon (and shot) type index of its own weapon entry
  float fireInterval = 0;      // type: base game ms between shots
  float fireTimer = 0;         // ship: game ms until the next shot
  float aimSpread = 0;         // largest random deviation of a shot, radians
  float shipTargetChance = 0;  // 0..1: chance a shot goes at a ship rather than at junk
  float retargetInterval = 0;  // type: base game ms between target choices
  float retargetTimer = 0;     // ship: game ms until the next choice
  float maxSpeed = 0;          // pixels per game ms
  float lifetime = 0;          // game ms it stays before it leaves; counts down in play
  float typeIndex = 0;         // index of its type
  int32_t points = 0;          // score for destroying it
  float hitPoints = 0;         // starting, then remaining hit points
  float turnRate = 0;          // radians per game ms
  int16_t target = -1;         // player it chases, -1 = none
  float destX = 0, destY = 0;  // where it flies when no player is alive
  float aimX = 0, aimY = 0, aimVX = 0, aimVY = 0;  // what it last fired at
  float fireAngle = 0;         // heading of its last shot
  int16_t active = 0;          // in play
  int16_t used = 0;            // the slot has held a ship; never cleared
  float scale = 1;             // size factor of the file, applied when read
  int32_t colour = 0;          // outline colour
  CanvasPoint screenPoints[kEnemyPoints] = {};  // outline as last drawn, window pixels
  CanvasPoint vertices[kEnemyPoints] = {};      // outline 0..N and the closing copy at N + 1
  int16_t closeIndex = 0;      // N + 1
  float radius = 0;            // largest vertex distance + 2
  float boxLeft = 0, boxRight = 0, boxTop = 0, boxBottom = 0;
  int16_t drawn = 0;           // outline on screen: erase before reuse
  int16_t explosionShape = 0;  // 0..50, played when it is destroyed
  float x = 0, y = 0;          // centre, window pixels
  float vx = 0, vy = 0;        // pixels per game ms
  float thrust = 0;            // pixels per game ms squared
  float angle = 0;             // heading: the nose points along (sin angle, -cos angle)
  float turnStep = 0;          // signed turn rate of this frame
  float desiredAngle = 0;      // heading towards the current target
  std::string soundFile;       // relative to the program folder
  int16_t sound = -1;          // number from the sound load, -1 = none
};

struct Enemies {
  EnemyShip enemyTypes[kMaxEnemyTypes];
  EnemyShip enemies[kEnemySlots];
  int16_t lastEnemyType = -1;  // last index the enemy list gives, -1 = none
  std::string enemiesFolder;   // where the list and the enemy files were read from
};
