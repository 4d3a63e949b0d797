// Head-up display calls of the game flow, until the display itself is built.
#include "game/graphics/hud.h"

#include <cstdio>

void LayoutHud(GameWindow&, bool) {}
void SetHudColour(GameWindow&, int, int32_t) {}
void GreyOutHud(GameWindow&, int) {}
void ShowHudWeaponLines(GameWindow&, int, bool) {}
void UpdateHud(GameWindow&) {}

std::string FormatClock(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}
