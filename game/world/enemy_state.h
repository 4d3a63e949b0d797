// Enemy ship types and the four enemy ships; cleared at game start and on the title.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Enemies {
};
