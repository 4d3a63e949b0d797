// Junk, gravity, enemies, explosions and levels; reset at every game start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct World {
};
