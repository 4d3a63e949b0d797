// World loaders the start-up calls before their subsystem is built.
#include "game/world/world.h"

void LoadEnemies(GameWindow&) {}

void ClearEnemies(GameWindow& g) { g.world.enemyTimer = 30000; }
void UpdateEnemies(GameWindow&) {}
void DrawEnemies(GameWindow&) {}

int16_t LastEnemyType(const GameWindow&) { return -1; }
float EnemyTypeAppearChance(const GameWindow&, int16_t) { return 0; }
float EnemyTypeMinLevel(const GameWindow&, int16_t) { return 0; }
void SpawnEnemy(GameWindow&, int16_t) {}
void SetAllEnemyShipTargetChances(GameWindow&, float) {}
EnemyContact EnemyContactOf(const GameWindow&, int) { return {}; }
void EnemyLeaves(GameWindow&, int) {}
void HitEnemy(GameWindow&, int, int, float) {}
