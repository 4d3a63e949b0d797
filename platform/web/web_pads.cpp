// Browser pads in joystick slots, and the standard mapping in the game's layout.
#include "platform/web/web_pads.h"

#include <algorithm>
#include <cmath>

namespace {

// The browser's standard mapping numbers buttons A, B, X, Y, LB, RB, LT, RT,
// BACK, START, LS, RS, UP, DOWN, LEFT, RIGHT, GUIDE; the browser button for
// each of the game's standard buttons, in the order of kPadButtonNames.
constexpr int kFromBrowser[kPadButtons] = {0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 12, 13, 14, 15, 6, 7};
constexpr int kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;

uint32_t Raw(float v) { return static_cast<uint32_t>(std::lround((std::clamp(v, -1.0f, 1.0f) + 1.0f) * 32767.5f)); }

}  // namespace

std::vector<JoystickChange> WebPadSlots::Sync(const int32_t* present, int count) {
  std::vector<JoystickChange> changes;
  count = std::clamp(count, 0, kMostSlots);
  const int32_t* end = present + count;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] < 0 || std::find(present, end, slots[i]) != end) continue;
    slots[i] = -1;
    changes.push_back({false, static_cast<int>(i)});
  }
  for (const int32_t* p = present; p != end; ++p) {
    if (*p < 0 || std::find(slots.begin(), slots.end(), *p) != slots.end()) continue;
    auto free = std::find(slots.begin(), slots.end(), -1);
    if (free == slots.end()) {
      if (Count() >= kMostSlots) continue;
      free = slots.insert(slots.end(), -1);
    }
    *free = *p;
    changes.push_back({true, static_cast<int>(free - slots.begin())});
  }
  return changes;
}

int32_t WebPadSlots::BrowserIndex(int slot) const {
  return slot >= 0 && slot < Count() ? slots[slot] : -1;
}

void WebPadCaps(const WebPadReading& r, JoystickCaps& caps) {
  for (int a = 0; a < kJoyAxes; ++a) caps.axisMin[a] = 0, caps.axisMax[a] = 65535;
  caps.standardLayout = r.standard;
  caps.numAxes = r.standard ? kJoyAxes : std::clamp(r.numAxes, 0, kJoyAxes);
  caps.numButtons = r.standard ? kPadButtons : std::clamp(r.numButtons, 0, 32);
}

JoystickState WebPadState(const WebPadReading& r) {
  JoystickState s;
  if (!r.standard) {
    for (int a = 0; a < kJoyAxes; ++a) s.axis[a] = a < r.numAxes ? Raw(r.axes[a]) : 32768;
    s.buttons = r.buttons;
    return s;
  }
  for (int a = 0; a < 4; ++a) s.axis[a] = a < r.numAxes ? Raw(r.axes[a]) : 32768;
  s.axis[4] = Raw(r.triggers[0]);  // at rest 32768, as a desktop pad's trigger
  s.axis[5] = Raw(r.triggers[1]);
  for (int b = 0; b < kPadButtons; ++b)
    if (r.buttons >> kFromBrowser[b] & 1) s.buttons |= 1u << b;
  // The d-pad steers as the left stick does: a pressed direction is the stick at its end.
  if (s.buttons >> kDpadLeft & 1) s.axis[0] = 0;
  if (s.buttons >> kDpadRight & 1) s.axis[0] = 65535;
  if (s.buttons >> kDpadUp & 1) s.axis[1] = 0;
  if (s.buttons >> kDpadDown & 1) s.axis[1] = 65535;
  return s;
}
