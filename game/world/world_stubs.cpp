// World loaders the start-up calls before their subsystem is built.
#include "game/world/world.h"

void LoadJunk(GameWindow&) {}
void LoadEnemies(GameWindow&) {}
void LoadGravityMap(GameWindow&) {}

void GravityAt(const GameWindow&, float, float, float& gx, float& gy) { gx = gy = 0; }
void ResetJunkField(GameWindow&) {}
void MoveJunk(GameWindow&) {}
void DrawJunk(GameWindow&) {}
void ClearEnemies(GameWindow& g) { g.world.enemyTimer = 30000; }
void UpdateEnemies(GameWindow&) {}
void DrawEnemies(GameWindow&) {}
void EnemySchedule(GameWindow&) {}
void CollideShips(GameWindow&) {}
void CollideShots(GameWindow&) {}
void CollideEnemies(GameWindow&) {}
