// Graphics procedures the start-up calls before their subsystem is built.
#include "game/graphics/graphics.h"

void LoadShipShapes(GameWindow&) {}
void ScaleShapesToScreen(GameWindow&) {}
void LoadFont(GameWindow&) {}
void InitTextSlotNumbers(GameWindow&) {}
void BuildRainbowPalette(GameWindow& g) {
  g.platform->Sleep(500);
  ClearCanvas(g.platform->canvas);
}
void ScatterStars(GameWindow&) {}
void TwinkleStars(GameWindow&) {}
void UpdateTextObjects(GameWindow&) {}
void ClearAllTextObjects(GameWindow&) {}
