// Players, their controls and input devices. Players are reset by joining;
// bindings come from the control set and survive from game to game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/players/player.h"
#include "game/players/sound_state.h"
#include "game/players/weapon_state.h"

// What the joystick reader remembers from a player's first read, for the whole run.
struct JoystickFirstRead {
  int16_t initialised = 0;
  float fullThrust = 0;   // the player's thrust at that moment
  float usableDeflection = 1;
};

struct PlayersState {
  Player players[kMaxPlayers];
  int16_t playersMask = 1;        // bit n: player n takes part at game start
  float mouseRadius = 250;        // mouse steering factor
  uint8_t keyState[256] = {};     // keyboard snapshot of this frame, bit 7 = down
  int16_t mouseReacquire = 0;     // set while another window is in front
  JoystickFirstRead joyFirst[kMaxPlayers];
  // Control-set list.
  std::string controlSetName;     // description of the set in use (its field 1)
  std::vector<std::string> controlSetFiles;
  std::string controlSetFolder;   // ends with a separator
  int16_t controlSetIndex = 0;
  int16_t cycleInvulnerable = 0;  // colour cycle of invulnerable ships, 0..255
  Weapons weapons;
  Sounds sounds;
};
