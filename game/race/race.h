// Procedures of race mode, grouped by file.
#pragma once
#include "game/shell/game_window.h"

// race_stubs.cpp (each moves to its own file when it is built)
void LoadTrackList(GameWindow& g);
