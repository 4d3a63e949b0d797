// Layout of the head-up display; set by the display's layout at every title and game start.
#pragma once
#include <cstdint>

struct Hud {
  int32_t statusLineY = 0;     // y of the status line where the health bars are drawn
  float healthBarScale = 0.5f;  // pixels per hit point of a health bar
};
