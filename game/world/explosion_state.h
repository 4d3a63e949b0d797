// Explosion shapes and the 101 explosion slots; slots freed at every game start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Explosions {
};
