// The head-up display: five text lines per player and the status line.
#pragma once
#include <string>

#include "game/shell/game_window.h"

// hud_layout.cpp
void LayoutHud(GameWindow& g, bool visible);             // labels of all four players
void SetHudColour(GameWindow& g, int p, int32_t colour);  // the player's five lines
void FreeHudColumn(GameWindow& g, int p);  // a player left: score line grey, the join line and device again
std::string JoinText(int p);                // "Press F1 to join" for player 0
std::string JoinText(const Player& s, int p);  // "Press Start or F1 to join" for a known pad's player
extern const char* const kPadDisconnectedText;
void ShowPadInHud(GameWindow& g, int p);    // the column after player p's joystick came or went
void ShowHudWeaponLines(GameWindow& g, int p, bool visible);  // lines 3 and 4
std::string DeviceName(const Player& s);                  // "Keyboard", "Joystick", "Gamepad", "Mouse"

// hud.cpp
void UpdateHud(GameWindow& g);
std::string HudScoreLine(const Player& s);  // score, then one life icon per ship left
std::string FormatClock(int32_t seconds);   // "hh:mm:ss", at least two digits each
// Thousands separated by ",", at least minDigits digits ("###,##0" is 1, "###,##0,000" is 4).
std::string FormatGrouped(int64_t value, int minDigits);
