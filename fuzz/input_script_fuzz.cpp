// Fuzz target: headless input scripts (--input). The reader, then the passes of
// what it accepted, reading every state the game reads.
#include <string>

#include "fuzz/fuzz_harness.h"
#include "platform/headless/headless_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessPlatform p;
  std::string error;
  if (!p.ParseScript(std::string(reinterpret_cast<const char*>(data), size), error)) {
    if (error.rfind("input script line ", 0) != 0) __builtin_trap();  // a refusal names its line
    return 0;
  }
  // Which slots are plugged in: the script's joysticks at the start, then as the
  // changes report. A pulled-out slot stays counted but cannot be read.
  bool attached[64] = {};
  for (int j = 0; j < p.JoystickCount() && j < 64; ++j) attached[j] = true;
  for (int pass = 0; pass < 64 && p.PumpEvents(); ++pass) {
    for (const JoystickChange& c : p.TakeJoystickChanges()) {
      if (c.index < 0 || c.index >= p.JoystickCount() || c.index >= 64) __builtin_trap();
      attached[c.index] = c.attached;
    }
    uint8_t keys[256];
    p.GetKeyboardState(keys);
    p.TakeKeyEvents();
    int dx, dy, buttons;
    p.ReadMouse(dx, dy, buttons);
    for (int j = 0; j < p.JoystickCount(); ++j) {
      JoystickCaps caps;
      JoystickState state;
      if (j >= 64 || p.GetJoystickCaps(j, caps) != attached[j] || p.GetJoystickState(j, state) != attached[j])
        __builtin_trap();
    }
    p.MessageBox("text", "title", BoxButtons::YesNoCancel, BoxIcon::Question);
  }
  return 0;
}
