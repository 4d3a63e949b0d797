// Player controls: control-set files, the initial controls, and the per-frame
// readers that turn keyboard, mouse and joystick states into ship input.
#pragma once
#include <string>

#include "common/control_set_format.h"
#include "game/shell/game_window.h"

// PlayerControls and ControlSet come with the file's reader.
static_assert(kControlSetPlayers == kMaxPlayers, "a control set holds every player");

// control_set_file.cpp
void ListControlSets(GameWindow& g, const std::string& preferredName);
void ReadControlSet(GameWindow& g);  // falls back to the initial controls when unreadable
bool ReadControlSetKeeping(GameWindow& g);  // false: unreadable, reported, controls unchanged
// Mouse buttons' key codes 1, 2, 4 (left, right, middle) to button numbers 0, 1, 2.
void MouseButtonsFromKeyCodes(Player& pl);
// Puts a whole set into the players: colours, teams, devices, bindings, mask, mouse radius.
void ApplyControlSet(GameWindow& g, const ControlSet& set);

// initial_controls.cpp
void SetInitialControls(GameWindow& g);

// joysticks.cpp
void SetUpMouse(GameWindow& g);
void SetUpJoysticks(GameWindow& g);
void HandleJoystickChanges(GameWindow& g);  // plugged in or pulled out, from the platform; every event pass
void PollPadButtons(GameWindow& g);         // Start and Back of every pad; once per frame
// A pad's Start and Back, buttons from 0; -1 where the device has none. A known
// pad has its own; any other device lends its two highest-numbered buttons
// (its hats' directions aside) that none of the player's bindings use, Start
// the higher, so every pad can join, pause and open the menu.
struct PadMenuButtons {
  int start = -1, back = -1;
};
PadMenuButtons MenuButtonsOf(const JoystickCaps& caps, uint32_t bound);
PadMenuButtons MenuButtonsOf(const Player& pl);  // with the player's bindings

// input_readers.cpp
void ReadKeyboardState(GameWindow& g);  // once per frame, before the readers
void ReadKeyboard(GameWindow& g, int p);
void ReadMouse(GameWindow& g, int p);
void ReadJoystick(GameWindow& g, int p);
float SmallestOfFour(float a, float b, float c, float d);

// heading.cpp
// Heading of the vector (dx, dy): 0 up, clockwise, from -pi/2 up to 3pi/2.
float HeadingOf(float dx, float dy);
float HeadingOf0to2pi(float dx, float dy);  // the same heading brought into 0..2pi

// weapons.cpp
void RequestFire(GameWindow& g, int p, int slot);
void RequestWarpJump(GameWindow& g, int p);  // input_readers.cpp: a warp jump when the ship is ready  // trigger of weaponSlot[slot] when not -1

// items.cpp
float ThrustItemFactor(GameWindow& g, int p);      // thrust booster of the item carried; 1 without one
