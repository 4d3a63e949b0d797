// Players, their controls, weapons, pickups, shots and sound; reset at every game start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PlayersState {
};
