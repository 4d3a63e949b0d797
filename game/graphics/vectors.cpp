// Small vector helpers shared by motion and collision code.
#include <cmath>

#include "game/graphics/graphics.h"

// hypot keeps tiny and huge components from underflowing or overflowing the squares.
float VectorLength(float x, float y) { return std::hypot(x, y); }

float NormaliseVector(float& x, float& y) {
  float length = VectorLength(x, y);
  if (length == 0) return 0;
  x /= length;
  y /= length;
  return length;
}

float ScaleVectorTo(float& x, float& y, float length) {
  float old = VectorLength(x, y);
  if (old == 0) return 0;
  x = length * x / old;
  y = length * y / old;
  return old;
}
