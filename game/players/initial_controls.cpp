// The controls every settings load starts from, before the control set is read.
#include "game/players/controls.h"

void SetInitialControls(GameWindow&) {}
