// Procedures of the world subsystem (junk, gravity, enemies, explosions), grouped by file.
#pragma once
#include "game/shell/game_window.h"

// world_stubs.cpp (each moves to its own file when it is built)
void LoadJunk(GameWindow& g);
void LoadExplosionShapes(GameWindow& g);
void LoadEnemies(GameWindow& g);
void LoadGravityMap(GameWindow& g);
