// World loaders the start-up calls before their subsystem is built.
#include "game/world/world.h"

void LoadJunk(GameWindow&) {}
void LoadExplosionShapes(GameWindow&) {}
void LoadEnemies(GameWindow&) {}
void LoadGravityMap(GameWindow&) {}
