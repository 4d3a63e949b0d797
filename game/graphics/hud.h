// The head-up display: five text lines per player and the status line.
#pragma once
#include "game/shell/game_window.h"

// hud_stubs.cpp (until the display is built)
void LayoutHud(GameWindow& g, bool visible);             // labels of all four players
void SetHudColour(GameWindow& g, int p, int32_t colour);  // the player's five lines
void GreyOutHud(GameWindow& g, int p);                    // line 1 grey, lines 2-4 grey and hidden
void ShowHudWeaponLines(GameWindow& g, int p, bool visible);  // lines 3 and 4
void UpdateHud(GameWindow& g);
std::string FormatClock(int32_t seconds);  // "hh:mm:ss", at least two digits each
