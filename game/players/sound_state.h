// The sound table: numbers, file names, what is loaded and the thrust loop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Sounds {
};
