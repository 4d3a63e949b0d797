// The browser's gamepads as the game's joysticks, in plain C++ (the web
// backend feeds it what the page reads): slots that keep their numbers while
// pads come and go, and a pad with the browser's standard mapping read in
// the game's standard layout.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/platform.h"

// The browser shows a pad only after its first button press, so every pad
// arrives while the game runs: each new one takes the first slot a pulled-out
// one left, or a new slot; a pad gone empties its slot. Joystick numbers never move.
class WebPadSlots {
 public:
  static constexpr int kMostSlots = 16;
  // The browser's pad indices present now; the changes since the last look, oldest first.
  std::vector<JoystickChange> Sync(const int32_t* present, int count);
  int Count() const { return static_cast<int>(slots.size()); }
  // The browser's index of the pad in a slot; -1 for an empty or unknown slot.
  int32_t BrowserIndex(int slot) const;

 private:
  std::vector<int32_t> slots;  // browser indices, -1 where a pad was pulled out
};

// A pad as the page reads it: axes -1..1, pressed buttons as bits, and for a
// pad with the standard mapping the triggers' travel 0..1.
struct WebPadReading {
  float axes[kJoyAxes] = {};
  int numAxes = 0, numButtons = 0;
  uint32_t buttons = 0;
  bool standard = false;
  float triggers[2] = {};
};

// The caps and state the game sees. A standard-mapping pad comes in the
// standard layout (its buttons reordered to kPadButtonNames, the triggers as
// axes u, v and buttons LT, RT, the d-pad steering as the left stick);
// anything else raw, axes and buttons as the browser numbers them.
void WebPadCaps(const WebPadReading& r, JoystickCaps& caps);
JoystickState WebPadState(const WebPadReading& r);
