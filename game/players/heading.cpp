// The heading of a vector, shared by mouse and stick steering and enemy aiming.
#include <cmath>

#include "game/players/controls.h"

float HeadingOf(float dx, float dy) {
  constexpr double kPi = 3.1415927f;
  if (dy < 0) return static_cast<float>(-std::atan(static_cast<double>(dx) / dy));
  if (dy > 0) return static_cast<float>(kPi - std::atan(static_cast<double>(dx) / dy));
  return static_cast<float>(dx >= 0 ? kPi / 2 : -kPi / 2);
}
