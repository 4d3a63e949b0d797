// Junk, gravity, enemies, explosions and levels. Junk types are reloaded with
// the assets; the junk field is reset for every wave; the level is set at game start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/enemy_state.h"
#include "game/world/explosion_state.h"
#include "game/world/gravity_state.h"
#include "platform/canvas.h"

constexpr int kMaxJunk = 129;
constexpr int kJunkPoints = 101;        // outline slots: vertices 0..N and the closing copy of vertex 0
constexpr int kMaxJunkTypes = 4096;     // records of all trees together
constexpr int kMaxJunkTreeReads = 300;  // a tree stops after one more record than this

// One kind of junk piece, read from one .Junk file. The records of a tree are
// contiguous, root first.
struct JunkType {
  CanvasPoint vertices[kJunkPoints] = {};  // shape units when read, pixels after the scaling pass
  int16_t closeIndex = 0;                  // N + 1: the copy of vertex 0
  float radius = 0;                        // largest vertex distance + 2
  int16_t colourFlag = 0;                  // 1 or more: children drawn in junkColour1, else junkColour2
  float spawnOffsetX = 0, spawnOffsetY = 0;  // from the parent's centre, in the parent's rotated frame
  float scale = 1;                         // size factor of the file, applied when read
  int16_t treeSize = 0;                    // root only: records of the tree
  int16_t parentType = 0;                  // type that breaks into this one; a root names itself
  int32_t points = 0;                      // score for destroying a piece
  float appearChance = 0;                  // root: 0..1, chance a wave accepts the tree
  float hitPoints = 0;                     // starting hit points of a piece
};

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
  std::vector<JunkType> junkTypes;   // in reading order
  int16_t lastJunkType = -1;         // index of the last record, -1 when none
  int16_t lastJunkTree = -1;         // index of the last tree, -1 when none
  std::vector<int16_t> junkTreeRoots;  // entry t: junkTypes index of tree t's root
  int32_t junkColour1 = 0xFFFFFF;    // wave pieces and children of colourFlag >= 1
  int32_t junkColour2 = 0xFFFFFF;    // children of colourFlag <= 0
  std::string junkFolder;            // where the .Junk files were read from
  int16_t rainMode = 0;              // waves start on the top edge, falling
  int16_t level = 0;                 // the wave on the field; the next is announced as level + 1
  int32_t waveDelay = 0;             // game ms left in the pause before the next wave; <= 0: none
  float enemyTimer = 30000;  // game ms until the next enemy ship
  Explosions explosions;
  Enemies enemies;
  Gravity gravity;
};
