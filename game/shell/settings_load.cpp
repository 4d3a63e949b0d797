// The settings load: themes, zarvo.ini, spree texts, sound names, GameStyle, control set.
#include "game/shell/settings.h"

void LoadSettings(GameWindow&) {}
