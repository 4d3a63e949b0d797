// Play-area geometry and frame timing; recomputed at every asset load.
#pragma once
#include <cstdint>

struct PlayArea {
  float playLeft = 0, playTop = 0, playRight = 0, playBottom = 0;  // window pixels
  float playCentreX = 0, playCentreY = 0;
  float playWidth = 0, playHeight = 0;
  float fitAspect = 4.0f / 3.0f;  // width / height used for fitting
  float pixelScale = 1;           // pixels per unit of the 1280-unit virtual field
  int32_t panPerPixel = 0;        // 16000 / window width
  float timeScale = 1;            // game ms per real ms now
  float frameScale = 0;           // game ms advanced by the current frame
  float edgeFlashLeft = 0, edgeFlashRight = 0, edgeFlashTop = 0, edgeFlashBottom = 0;  // 0..1
  int32_t windowWidth = 0, windowHeight = 0;  // client size at the last fitting
};

// One running loop's clock: the millisecond reading at the previous frame.
struct FrameTimer {
  int64_t last = 0;
  int64_t now = 0;
};
