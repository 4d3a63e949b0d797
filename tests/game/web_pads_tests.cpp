// The browser's pads as joysticks: slots that keep their numbers as pads show
// and go, and the standard mapping read in the game's own standard layout.
#include <gtest/gtest.h>

#include "platform/web/web_pads.h"

namespace {

std::string Changes(const std::vector<JoystickChange>& changes) {
  std::string out;
  for (const JoystickChange& c : changes) out += (c.attached ? "+" : "-") + std::to_string(c.index) + " ";
  return out;
}

TEST(WebPads, PadsShowingAndGoingKeepTheOthersNumbers) {
  WebPadSlots slots;
  const struct {
    std::vector<int32_t> present;  // the browser's indices with a pad
    const char* changes;
    std::vector<int32_t> browser;  // each slot's browser index afterwards
  } steps[] = {
      {{}, "", {}},
      {{2}, "+0 ", {2}},             // the first press of a pad: joystick 0
      {{2}, "", {2}},                // nothing new
      {{0, 2}, "+1 ", {2, 0}},       // a second pad, whatever its browser index
      {{0}, "-0 ", {-1, 0}},         // the first one goes: joystick 1 stays 1
      {{0, 3}, "+0 ", {3, 0}},       // a new one takes the empty slot
      {{}, "-0 -1 ", {-1, -1}},
      {{-1, 5}, "+0 ", {5, -1}},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(Changes(slots.Sync(s.present.data(), static_cast<int>(s.present.size()))), s.changes);
    ASSERT_EQ(slots.Count(), static_cast<int>(s.browser.size()));
    for (int i = 0; i < slots.Count(); ++i) EXPECT_EQ(slots.BrowserIndex(i), s.browser[i]) << i;
  }
  EXPECT_EQ(slots.BrowserIndex(7), -1);
}

TEST(WebPads, TheStandardMappingComesInTheGamesLayoutOthersRaw) {
  WebPadReading r;
  r.standard = true;
  r.numAxes = 4;
  r.numButtons = 17;
  r.axes[0] = -1.0f;
  r.axes[3] = 1.0f;
  r.triggers[1] = 1.0f;
  // The browser's A, BACK (8), START (9), LB (4), RT (7), d-pad up (12).
  r.buttons = 1u << 0 | 1u << 8 | 1u << 9 | 1u << 4 | 1u << 7 | 1u << 12;
  JoystickCaps caps;
  WebPadCaps(r, caps);
  EXPECT_TRUE(caps.standardLayout);
  EXPECT_EQ(caps.numButtons, kPadButtons);
  const JoystickState s = WebPadState(r);
  EXPECT_EQ(PadButtonsText(true, s.buttons), "A+BACK+START+LB+UP+RT");
  EXPECT_EQ(s.axis[0], 0u);
  EXPECT_EQ(s.axis[1], 0u);  // the d-pad's up steers
  EXPECT_EQ(s.axis[3], 65535u);
  EXPECT_EQ(s.axis[4], 32768u);  // a trigger at rest
  EXPECT_EQ(s.axis[5], 65535u);

  r.standard = false;
  r.numAxes = 2;
  WebPadCaps(r, caps);
  EXPECT_FALSE(caps.standardLayout);
  EXPECT_EQ(caps.numAxes, 2);
  EXPECT_EQ(caps.numButtons, 17);
  const JoystickState raw = WebPadState(r);
  EXPECT_EQ(raw.buttons, r.buttons);
  EXPECT_EQ(raw.axis[3], 32768u);  // beyond the pad's axes: centred
}

}  // namespace
