// Procedures of the players-and-combat subsystem, grouped by file.
#pragma once
#include "game/shell/game_window.h"

// players_stubs.cpp (each moves to its own file when it is built)
void LoadWeapons(GameWindow& g);
void StartSound(GameWindow& g);
void LoadSounds(GameWindow& g);
