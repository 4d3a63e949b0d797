// World loaders the start-up calls before their subsystem is built.
#include "game/world/world.h"

void LoadGravityMap(GameWindow&) {}

void GravityAt(const GameWindow&, float, float, float& gx, float& gy) { gx = gy = 0; }
