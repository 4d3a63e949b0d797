// A game window loaded with the real data and kept at a chosen load of junk,
// shots, pickups and explosions, for the benches that time whole frames.
#pragma once
#include <memory>
#include <string>

#include "game/shell/game_window.h"
#include "platform/platform.h"

// Loads settings and assets into g, drawing on platform's canvas at width x
// height, and puts four ships in play; gravity: the GameStyle's gravity map on.
void LoadBenchGame(GameWindow& g, Platform& platform, const std::string& folder, int width, int height,
                   bool gravity = false);
// Puts the load back after a frame broke pieces, ended shots and took pickups.
void KeepLoad(GameWindow& g, int pieces, int shots, bool explosions);
