// Player controls: control-set files, the initial controls, and the per-frame
// readers that turn keyboard, mouse and joystick states into ship input.
#pragma once
#include <string>

#include "game/shell/game_window.h"

// control_set_file.cpp
void ListControlSets(GameWindow& g, const std::string& preferredName);
void ReadControlSet(GameWindow& g);

// initial_controls.cpp
void SetInitialControls(GameWindow& g);

// joysticks.cpp
void SetUpMouse(GameWindow& g);
void SetUpJoysticks(GameWindow& g);

// heading.cpp
// Heading of the vector (dx, dy): 0 up, clockwise, from -pi/2 up to 3pi/2.
float HeadingOf(float dx, float dy);

// fire_request_stub.cpp (until weapon instances exist)
void RequestFire(GameWindow& g, int p, int slot);  // trigger of weaponSlot[slot] when not -1
float ThrustItemFactor(GameWindow& g, int p);      // thrust booster of the item carried; 1 without one
