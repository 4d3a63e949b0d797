// The headless input script: what it accepts, and the lines it refuses with
// their line number.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"
#include "tests/game/test_window.h"

TEST(InputScript, RefusesBadLinesNamingTheirNumber) {
  struct Case {
    const char* bad;     // the second line of a script whose other lines are fine
    const char* reason;  // part of the message
  } cases[] = {
      {"-5 press SPACE", "a pass number is never negative"},
      {"-1 joy 0 axis 0 100", "a pass number is never negative"},
      {"99999999999999999999 press A", "beyond"},
      {"12x press A", "a line starts with a pass number"},
      {"10 joy 1 axis 0 100", "no joystick 1: 1 attached"},
      {"10 joy 5 button 0 down", "no joystick 5"},
      {"10 joy -1 button 0 down", "expected: joy J"},
      {"10 joy 0 axis 2 100", "joystick 0 has 2 axes"},
      {"10 joy 0 axis 0 70000", "an axis value is from 0 to 65535"},
      {"10 joy 0 axis 0 fast", "an axis value"},
      {"10 joy 0 button 4 down", "joystick 0 has 4 buttons"},
      {"10 joy 0 button 1 pressed", "joy J button B down|up"},
      {"10 hold A 0", "hold needs a pass count"},
      {"10 hold A -3", "hold needs a pass count"},
      {"10 press A shfit", "modifiers are shift, ctrl and alt"},
      {"10 mouse 5", "expected: mouse DX DY"},
      {"10 mouse 5 3000000", "expected: mouse DX DY"},
      {"10 close now", "unexpected words after the event"},
      {"joystick Pad 9 4", "expected: joystick NAME AXES BUTTONS"},
      {"joystick Pad 2 -1", "expected: joystick NAME AXES BUTTONS"},
      {"10 wiggle", "unknown event"},
  };
  for (const Case& c : cases) {
    // A new platform for each case, so nothing from an earlier script carries into the next.
    HeadlessPlatform p;
    std::string error;
    EXPECT_FALSE(p.ParseScript(std::string("joystick Pad 2 4\n") + c.bad + "\n30 press SPACE\n", error)) << c.bad;
    // rfind from position 0 matches only at the start, so this checks that the message begins with
    // the line prefix.
    EXPECT_EQ(error.rfind("input script line 2: ", 0), 0u) << c.bad << " -> " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.bad << " -> " << error;
  }
}

TEST(InputScript, AcceptedLinesBecomeEventsAtTheirPasses) {
  HeadlessPlatform p;
  std::string error;
  // Covers a comment line, a blank line, a trailing comment, a CRLF line ending, a modifier, a
  // hold and a mouse move; the events are checked one pump at a time below.
  ASSERT_TRUE(p.ParseScript("# a comment\n\n0 down A shift  # at the first pass\n"
                            "joystick Pad 2 4\r\n"
                            "2 joy 0 axis 1 65535\n2 joy 0 button 3 down\n3 hold B 2 ctrl\n"
                            "3 mouse -4 7\n+4 up A\n",
                            error))
      << error;
  // The keyboard snapshot is indexed by key code 0 to 255, and 0x80 marks a key that is down.
  uint8_t keys[256];
  JoystickState stick;
  int dx, dy, buttons;
  // The first pump also delivers the events scripted for pass 0.
  p.PumpEvents();  // pass 1: pass 0's events too
  p.GetKeyboardState(keys);
  EXPECT_EQ(keys['A'], 0x80);
  // Only the shifted A has gone down so far, so exactly one key event is queued.
  ASSERT_EQ(p.TakeKeyEvents().size(), 1u);
  p.PumpEvents();
  ASSERT_TRUE(p.GetJoystickState(0, stick));
  EXPECT_EQ(stick.axis[1], 65535u);
  // Buttons form a bitmask: button 3 down gives 1 << 3 = 8.
  EXPECT_EQ(stick.buttons, 8u);
  p.PumpEvents();
  p.GetKeyboardState(keys);
  EXPECT_EQ(keys['B'], 0x80);
  // The mouse move scripted for pass 3 is read here as a relative step.
  p.ReadMouse(dx, dy, buttons);
  EXPECT_EQ(dx, -4);
  EXPECT_EQ(dy, 7);
  // A goes up at the fourth pump while B, held from pass 3 for two passes, is still down.
  p.PumpEvents();
  p.GetKeyboardState(keys);
  EXPECT_EQ(keys['A'], 0);
  EXPECT_EQ(keys['B'], 0x80);
  p.PumpEvents();
  p.GetKeyboardState(keys);
  EXPECT_EQ(keys['B'], 0);  // held for two passes
}

// LoadScript puts the file path into its messages: a refused line is quoted after its number, and
// an unreadable file gets a message of its own.
TEST(InputScript, AFileThatCannotBeReadOrIsRefusedIsNamed) {
  ScratchFolder folder;
  folder.Write("bad.txt", "10 press A\n-3 press B\n");
  HeadlessPlatform p;
  std::string error;
  EXPECT_FALSE(p.LoadScript(folder / "bad.txt", error));
  EXPECT_EQ(error, "input script " + (folder / "bad.txt") +
                       " line 2: a pass number is never negative (\"-3 press B\")");
  EXPECT_FALSE(p.LoadScript(folder / "none.txt", error));
  EXPECT_EQ(error, "cannot read the input script " + (folder / "none.txt"));
}
