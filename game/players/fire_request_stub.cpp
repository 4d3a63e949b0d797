// Hooks into weapon instances, which are not built yet.
#include "game/players/controls.h"

void RequestFire(GameWindow&, int, int) {}
float ThrustItemFactor(GameWindow&, int) { return 1.0f; }
