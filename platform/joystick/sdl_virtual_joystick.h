// SDL's virtual joysticks, for testing the SDL joystick reader without hardware.
#pragma once

#include <string>

// Attaches a virtual joystick with two axes, `buttons` buttons and `hats`
// hats, or (`pad`) a pad SDL knows, with the standard layout's axes and
// buttons; its SDL device index, -1 on failure. SDL's joystick part stays
// open for it. While a program runs, SDL reports it as plugged in.
int AttachSdlVirtualJoystick(const std::string& name, int buttons, bool pad = false, int hats = 0);
// Pulls out the virtual joystick at an SDL device index (the later ones move down one).
bool DetachSdlVirtualJoystick(int index);
// Presses or releases a button (0-based) of the virtual joystick at an SDL
// device index; a pad's buttons in SDL's order (A, B, X, Y, BACK, GUIDE, START, ...).
bool SetSdlVirtualButton(int index, int button, bool down);
