// The gravity map: one acceleration per window pixel, built with the assets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Gravity {
};
