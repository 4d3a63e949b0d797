// Settings files: GameStyles, themes, zarvo.ini and the settings load.
#pragma once
#include "game/shell/game_window.h"

// settings_load.cpp
void LoadSettings(GameWindow& g);
