// The heading of a vector, shared by mouse and stick steering, shot reflection and enemy steering and aiming.
#include <cmath>

#include "game/players/controls.h"

float HeadingOf(float dx, float dy) {
  constexpr double kPi = 3.1415927f;
  if (dy < 0) return static_cast<float>(-std::atan(static_cast<double>(dx) / dy));
  if (dy > 0) return static_cast<float>(kPi - std::atan(static_cast<double>(dx) / dy));
  return static_cast<float>(dx >= 0 ? kPi / 2 : -kPi / 2);
}

float HeadingOf0to2pi(float dx, float dy) {
  constexpr float kTwoPi = 6.2831855f;
  float h = HeadingOf(dx, dy);
  if (h < 0) h += kTwoPi;
  if (h > kTwoPi) h -= kTwoPi;
  return h;
}
