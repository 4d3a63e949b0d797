// The control set in use, as the page's touch controls and key panel want it.
#pragma once
#include <string>

// The set named first in the folder's zarvo.ini, read from its Configs folder,
// as JSON: {"name": file name, "title": the set's own name, "players": [{"type": 0 keyboard | 1 joystick | 2 mouse,
// "keys": [thrust, left, right, fire 1, fire 2, warp] (a joystick player's fire
// keys are button masks), "joystick": its number, "thrustButtons", "warpButtons": masks}, x4]}; with "error" in
// place of the players when the set cannot be read.
std::string ControlSetJson(const std::string& dataDir);
