// The game window: the one state object every game procedure receives.
// Each sub-record says in its own header when it is reset.
#pragma once
#include <string>

#include "game/frontend/frontend_state.h"
#include "game/graphics/graphics_state.h"
#include "game/graphics/hud_state.h"
#include "game/online/online_state.h"
#include "game/players/players_state.h"
#include "game/race/race_state.h"
#include "game/shell/options.h"
#include "game/shell/play_area.h"
#include "game/shell/random.h"
#include "game/shell/settings_state.h"
#include "game/shell/shell_state.h"
#include "game/world/world_state.h"
#include "platform/platform.h"

struct GameWindow {
  Platform* platform = nullptr;  // the machine: canvas, clock, input, sound
  ProgramOptions options;        // command line, fixed for the run
  std::string programFolder;     // where the data files live
  ShellState shell;              // start-up and loop flags, display modes
  PlayArea area;                 // geometry and frame time
  Settings settings;             // GameStyle, zarvo.ini, themes
  Graphics gfx;                  // shapes, font, text objects, palette, stars
  Hud hud;                       // head-up display layout
  PlayersState players;          // players, controls, weapons, shots, sound
  World world;                   // junk, gravity, enemies, explosions, levels
  RaceState race;                // tracks and race progress
  FrontEnd front;                // menu, console, high scores
  RandomState rng;
  OnlineState online;            // the network session, when playing online
};

// Thrown by ShutDown once the settings are saved: unwinds every running loop
// back to main, which closes the platform and ends the program.
struct ProgramExit {
  int code = 0;
};
