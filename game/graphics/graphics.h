// Procedures of the vector graphics and text subsystem, grouped by file.
#pragma once
#include "game/shell/game_window.h"

// graphics_stubs.cpp (each moves to its own file when it is built)
void LoadShipShapes(GameWindow& g);
void ScaleShapesToScreen(GameWindow& g);
void LoadFont(GameWindow& g);
void InitTextSlotNumbers(GameWindow& g);
void BuildRainbowPalette(GameWindow& g);
void ScatterStars(GameWindow& g);
void TwinkleStars(GameWindow& g);
void UpdateTextObjects(GameWindow& g);
void ClearAllTextObjects(GameWindow& g);  // removes slots 0..50 and clears in-use and on-screen flags
