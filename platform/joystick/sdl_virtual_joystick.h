// SDL's virtual joysticks, for testing the SDL joystick reader without hardware.
#pragma once

#include <string>

// Attaches a virtual joystick with two axes and `buttons` buttons; its SDL
// device index, -1 on failure. SDL's joystick part stays open for it.
int AttachSdlVirtualJoystick(const std::string& name, int buttons);
// Presses or releases a button (0-based) of the virtual joystick at an SDL device index.
bool SetSdlVirtualButton(int index, int button, bool down);
