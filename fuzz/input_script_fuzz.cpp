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
  for (int pass = 0; pass < 64 && p.PumpEvents(); ++pass) {
    uint8_t keys[256];
    p.GetKeyboardState(keys);
    p.TakeKeyEvents();
    int dx, dy, buttons;
    p.ReadMouse(dx, dy, buttons);
    for (int j = 0; j < p.JoystickCount(); ++j) {
      JoystickCaps caps;
      JoystickState state;
      if (!p.GetJoystickCaps(j, caps) || !p.GetJoystickState(j, state)) __builtin_trap();
    }
    p.MessageBox("text", "title", BoxButtons::YesNoCancel, BoxIcon::Question);
  }
  return 0;
}
