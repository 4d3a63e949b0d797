// Weapon and shot types, the 32 weapon instances and the 201 shots; cleared at game start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Weapons {
};
