// Procedures of the world subsystem (junk, gravity, enemies, explosions), grouped by file.
#pragma once
#include "game/shell/game_window.h"

// world_stubs.cpp (each moves to its own file when it is built)
void LoadJunk(GameWindow& g);
void LoadEnemies(GameWindow& g);
void LoadGravityMap(GameWindow& g);

// geometry.cpp
bool SegmentsCrossTest(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy);

// world_stubs.cpp (play-time calls of parts not built yet)
void GravityAt(const GameWindow& g, float x, float y, float& gx, float& gy);
void ResetJunkField(GameWindow& g);
void MoveJunk(GameWindow& g);
void DrawJunk(GameWindow& g);
void ClearEnemies(GameWindow& g);
void UpdateEnemies(GameWindow& g);
void DrawEnemies(GameWindow& g);
void EnemySchedule(GameWindow& g);
void CollideShips(GameWindow& g);
void CollideShots(GameWindow& g);
void CollideEnemies(GameWindow& g);

// explosion_shapes.cpp
void LoadExplosionShapes(GameWindow& g);
void ScaleExplosionShapes(GameWindow& g);
float ExplosionShapeFirstY(const GameWindow& g, int kind);  // y of point 0 of an explosion shape, pixels

// explosions.cpp
// Starts an explosion of shape kind at (x, y) with starting scale size, plus its
// copies across the edges when they wrap. owner: player credited with its blast, -1 = none.
void SpawnExplosion(GameWindow& g, int kind, float x, float y, float size, int owner);
void StartExplosion(GameWindow& g, int kind, float x, float y, float size, int owner);  // one, no copies
void UpdateExplosions(GameWindow& g);  // also sets the time scale for the next frame
void ClearExplosions(GameWindow& g);
void ExplosionBlast(GameWindow& g, int slot);
