// Procedures of race mode, grouped by file.
#pragma once
#include "game/shell/game_window.h"

// race_stubs.cpp (each moves to its own file when it is built)
void LoadTrackList(GameWindow& g);
void PlaceOnStartGrid(GameWindow& g, int p);    // ship to its start position and heading
void ReturnFromRaceWarp(GameWindow& g, int p);  // warp return onto the last checkpoint
void RunRace(GameWindow& g);  // track choice, start grid and the race loop
