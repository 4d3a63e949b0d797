// Mouse and joystick set-up, run by every settings load.
#include "game/players/controls.h"

void SetUpMouse(GameWindow&) {}
void SetUpJoysticks(GameWindow&) {}
