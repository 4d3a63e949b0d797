// What a replay watched in a window says about itself, in a corner.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"

// "REPLAY 1:05", then " PAUSED" and " x2" (x4, x8) as they apply; at the end
// "REPLAY ENDED - ENTER OR ESCAPE CLOSES".
std::string ReplayOverlayText(int64_t milliseconds, int speed, bool paused, bool ended);

// Draws the text in a box at the top right and puts back what it covered, so
// that it is seen in the window while the game's canvas keeps its own pixels.
struct ReplayOverlay {
  void Draw(Canvas& c, const std::string& text);
  void Restore(Canvas& c);

 private:
  bool drawn = false;
  CanvasRect area;
  std::vector<uint32_t> saved;
};
