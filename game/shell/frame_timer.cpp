// The frame timer every loop follows: frameScale is the game time of one frame.
#include "game/shell/shell.h"

void StartFrameTimer(GameWindow& g, FrameTimer& t) { t.last = t.now = g.platform->Milliseconds(); }

// The clamp comes after the time scale, so a slow-motion frame is limited the same way.
void TickFrameTimer(GameWindow& g, FrameTimer& t, float limit) {
  t.now = g.platform->Milliseconds();
  // Online every machine's frame lasts the host's step.
  const int64_t ms = g.online.playing ? g.online.stepMs : t.now - t.last;
  float scale = g.area.timeScale * static_cast<float>(ms);
  if (scale > limit) scale = limit;
  g.area.frameScale = scale;
}

void EndFrame(FrameTimer& t) { t.last = t.now; }

void HoldFrameTimer(GameWindow& g, FrameTimer& t) { t.last = t.now = g.platform->Milliseconds(); }
