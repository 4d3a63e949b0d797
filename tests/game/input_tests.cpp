// Input readers: scripted keyboard, mouse and joystick states on the headless
// backend turned into a player's flags, heading, thrust and warp jumps.
#include <cmath>
#include <vector>

#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr int kCentre = 32768;  // centre of the headless joystick's 0..65535 axes

// Players 0 to 3 in play with the initial controls (keyboard, mouse, joystick 0,
// keyboard) and one joystick attached.
struct InputWindow : TestWindow {
  InputWindow() : TestWindow(false, 1024, 768) {
    ComputePlayArea(g);
    g.gfx.shipRadius = 10;
    g.settings.style.raceMode = 0;
    g.settings.style.thrustStrength = 0.001f;
    SetInitialControls(g);
    platform->AddJoystick("Stick", 2, 4);
    SetUpJoysticks(g);
    for (int p = 0; p < kMaxPlayers; ++p) {
      JoinPlayer(g, p);
      P(p).alive = -1;
      P(p).warpTimer = -500;
    }
  }
  Player& P(int p) { return g.players.players[p]; }
  // Applies one scripted event with an event pass, then takes the frame's keyboard snapshot.
  void Event(ScriptEvent::Kind kind, int a, int b = 0, int c = 0) {
    ScriptEvent e;
    e.frame = platform->passCount + 1;
    e.kind = kind;
    e.a = a, e.b = b, e.c = c;
    platform->AddEvent(e);
    platform->PumpEvents();
    ReadKeyboardState(g);
  }
  void Key(int code, bool down) { Event(down ? ScriptEvent::KeyDown : ScriptEvent::KeyUp, code); }
  void Stick(int x, int y) {
    Event(ScriptEvent::JoyAxis, 0, 0, x);
    Event(ScriptEvent::JoyAxis, 0, 1, y);
  }
  void JoyButton(int button, bool down) { Event(ScriptEvent::JoyButton, 0, button, down); }
  // Puts the aim dot where drawing the ship would: 15 radii ahead.
  void AimAhead(int p) {
    Player& s = P(p);
    s.aimX = s.x + std::sin(s.heading) * 15 * 10;
    s.aimY = s.y - std::cos(s.heading) * 15 * 10;
  }
};

}  // namespace

TEST(KeyboardReader, KeysSetTheFlagsAndBothTurnsTurnRight) {
  InputWindow w;
  struct Case {
    std::vector<int> keys;
    int16_t left, right, thrust;
  } cases[] = {
      {{}, 0, 0, 0},          {{90}, -1, 0, 0},        {{88}, 0, -1, 0},
      {{190}, 0, 0, -1},      {{90, 88, 190}, -1, -1, -1},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) w.Key(k, true);
    ReadKeyboard(w.g, 0);
    EXPECT_EQ(w.P(0).turningLeft, c.left) << c.keys.size();
    EXPECT_EQ(w.P(0).turningRight, c.right) << c.keys.size();
    EXPECT_EQ(w.P(0).thrusting, c.thrust) << c.keys.size();
    for (int k : c.keys) w.Key(k, false);
  }
  // Left and right together: the flight turns right.
  w.Key(90, true);
  w.Key(88, true);
  ReadKeyboard(w.g, 0);
  w.P(0).heading = 1;
  w.g.area.frameScale = 100;
  UpdateShips(w.g);
  EXPECT_GT(w.P(0).heading, 1);
  // Bindings outside 0..255 are never down.
  w.P(0).keyLeft = 300;
  w.P(0).keyRight = -1;
  ReadKeyboard(w.g, 0);
  EXPECT_EQ(w.P(0).turningLeft, 0);
  EXPECT_EQ(w.P(0).turningRight, 0);
}

TEST(KeyboardReader, WarpOnlyAtTheReadyTimerAndNothingForADeadShip) {
  InputWindow w;
  w.Key(32, true);  // space: player 1's warp
  w.P(0).warpTimer = -499;
  ReadKeyboard(w.g, 0);
  EXPECT_TRUE(w.P(0).alive);
  w.P(0).warpTimer = -500;
  ReadKeyboard(w.g, 0);
  EXPECT_FALSE(w.P(0).alive);
  EXPECT_EQ(w.P(0).warpTimer, 500);

  // Out of play: thrust is cleared and nothing else is read.
  w.Key(88, true);
  w.Key(190, true);
  w.P(0).thrusting = -1;
  w.P(0).turningLeft = -1;
  ReadKeyboard(w.g, 0);
  EXPECT_EQ(w.P(0).thrusting, 0);
  EXPECT_EQ(w.P(0).turningLeft, -1);
  EXPECT_EQ(w.P(0).turningRight, 0);
  EXPECT_EQ(w.P(0).warpTimer, 500);
}

TEST(MouseReader, StillMouseKeepsTheHeadingSidewaysTurnsTowardsIt) {
  InputWindow w;
  Player& s = w.P(1);
  s.x = 500, s.y = 400;
  for (float h : {0.0f, 1.0f, 3.0f, 5.5f}) {
    s.heading = h;
    w.AimAhead(1);
    ReadMouse(w.g, 1);
    EXPECT_NEAR(s.heading, h, 1e-5) << h;
    EXPECT_EQ(s.prevHeading, h);
  }
  // Facing up, the mouse moved one unit sideways: the target is 250 units that way.
  struct Case {
    int dx, dy;
    float heading;
  } cases[] = {{1, 0, std::atan(250.0f / 150)}, {-1, 0, 2 * kPi - std::atan(250.0f / 150)}, {0, 1, kPi}};
  for (const Case& c : cases) {
    s.heading = 0;
    w.AimAhead(1);
    w.Event(ScriptEvent::MouseMove, c.dx, c.dy);
    ReadMouse(w.g, 1);
    EXPECT_NEAR(s.heading, c.heading, 1e-5) << c.dx << "," << c.dy;
    EXPECT_EQ(s.prevHeading, 0);
  }
}

TEST(MouseReader, ButtonsThrustAndWarpKeysAnswerTooDeadShipReadsNothing) {
  InputWindow w;
  Player& s = w.P(1);
  w.AimAhead(1);
  w.Event(ScriptEvent::MouseButton, 1, 1);  // right button: thrust
  ReadMouse(w.g, 1);
  EXPECT_EQ(s.thrusting, -1);
  w.Event(ScriptEvent::MouseButton, 1, 0);
  ReadMouse(w.g, 1);
  EXPECT_EQ(s.thrusting, 0);

  // Warp by a button number below 4, or by a key code through the keyboard.
  struct Case {
    int16_t keyWarp;
    ScriptEvent::Kind kind;
    int code;
  } cases[] = {{2, ScriptEvent::MouseButton, 2}, {13, ScriptEvent::KeyDown, 13}};
  for (const Case& c : cases) {
    InputWindow v;
    v.P(1).keyWarp = c.keyWarp;
    v.AimAhead(1);
    v.Event(c.kind, c.code, 1);
    v.P(1).warpTimer = -499;
    ReadMouse(v.g, 1);
    EXPECT_TRUE(v.P(1).alive) << c.keyWarp;
    v.P(1).warpTimer = -500;
    ReadMouse(v.g, 1);
    EXPECT_FALSE(v.P(1).alive) << c.keyWarp;
    EXPECT_EQ(v.P(1).warpTimer, 500) << c.keyWarp;
  }

  // A dead ship's buttons and motion do nothing.
  s.alive = 0;
  s.warpTimer = -500;
  s.keyWarp = 2;
  s.heading = 1;
  s.thrusting = -1;
  w.Event(ScriptEvent::MouseButton, 1, 1);
  w.Event(ScriptEvent::MouseButton, 2, 1);
  w.Event(ScriptEvent::MouseMove, 5, 5);
  ReadMouse(w.g, 1);
  EXPECT_EQ(s.thrusting, 0);
  EXPECT_EQ(s.heading, 1);
  EXPECT_EQ(s.warpTimer, -500);
}

// Cases run in order on one stick: the full-deflection thrust is the thrust
// of the first read, not whatever the last read left in `thrust`.
TEST(JoystickReader, AnalogStickThrustFollowsDeflectionHeadingFollowsTheStick) {
  InputWindow w;
  Player& s = w.P(2);
  s.deadZone = 1000;
  s.thrustButtons = 0;  // thrust by deflection
  const float usable = 32767 - 1000;
  struct Case {
    int x, y;
    int16_t thrusting;
    float thrust, heading;
  } cases[] = {
      {kCentre, kCentre, 0, 0.001f, kPi / 2},                            // centred: facing right
      {kCentre + 300, kCentre - 400, 0, 0.001f, std::atan(0.75f)},       // dead zone: no thrust, still turns
      {kCentre, kCentre - 20000, -1, 20000 / usable * 0.001f, 0},        // part deflection
      {0, kCentre, -1, 0.001f, -kPi / 2},                                // beyond the usable deflection
      {kCentre, kCentre + 1000, 0, 0.001f, kPi},                         // the dead zone's edge
  };
  for (const Case& c : cases) {
    w.Stick(c.x, c.y);
    ReadJoystick(w.g, 2);
    EXPECT_EQ(s.thrusting, c.thrusting) << c.x << "," << c.y;
    EXPECT_NEAR(s.thrust, c.thrust, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(s.heading, c.heading, 1e-6) << c.x << "," << c.y;
  }
  EXPECT_EQ(w.g.players.joyFirst[2].usableDeflection, usable);

  // With a thrust button the deflection no longer thrusts.
  s.thrustButtons = 8;
  w.Stick(0, 0);
  ReadJoystick(w.g, 2);
  EXPECT_EQ(s.thrusting, 0);
  w.JoyButton(3, true);
  ReadJoystick(w.g, 2);
  EXPECT_EQ(s.thrusting, -1);

  // A dead ship's stick does nothing.
  s.alive = 0;
  s.heading = 2;
  ReadJoystick(w.g, 2);
  EXPECT_EQ(s.thrusting, 0);
  EXPECT_EQ(s.heading, 2);
}

TEST(JoystickReader, PadTurnsOutsideTheDeadZoneOnly) {
  InputWindow w;
  Player& s = w.P(2);
  s.gamepadMode = -1;
  s.deadZone = 1000;
  s.warpButtons = 16;  // kept out of the way of the buttons pressed here
  s.heading = 1;
  struct Case {
    int x;
    int16_t left, right;
  } cases[] = {
      {kCentre + 1000, 0, 0}, {kCentre + 1001, 0, -1},
      {kCentre - 1001, -1, 0},  // straight from right to left: right is let go
      {kCentre - 1000, 0, 0}, {65535, 0, -1},
  };
  for (const Case& c : cases) {
    w.Stick(c.x, 0);  // the y axis is not used
    ReadJoystick(w.g, 2);
    EXPECT_EQ(s.turningLeft, c.left) << c.x;
    EXPECT_EQ(s.turningRight, c.right) << c.x;
  }
  EXPECT_EQ(s.heading, 1);

  // Thrust needs every button of its mask; an empty mask is always pressed.
  struct MaskCase {
    int16_t mask;
    std::vector<int> buttons;
    int16_t thrusting;
  } masks[] = {{8, {}, 0}, {8, {3}, -1}, {12, {3}, 0}, {12, {2, 3}, -1}, {0, {}, -1}};
  for (const MaskCase& m : masks) {
    s.thrustButtons = m.mask;
    for (int b : m.buttons) w.JoyButton(b, true);
    ReadJoystick(w.g, 2);
    EXPECT_EQ(s.thrusting, m.thrusting) << m.mask << " " << m.buttons.size();
    for (int b : m.buttons) w.JoyButton(b, false);
  }
}

TEST(JoystickReader, WarpMaskAndMissingStick) {
  // Warp mask 4 needs button 3; mask 0 warps whenever the timer is ready.
  struct Case {
    int16_t mask;
    int button;
    int32_t timer;
    bool warps;
  } cases[] = {{4, -1, -500, false}, {4, 2, -499, false}, {4, 2, -500, true}, {0, -1, -499, false}, {0, -1, -500, true}};
  for (const Case& c : cases) {
    InputWindow w;
    w.P(2).warpButtons = c.mask;
    w.P(2).warpTimer = c.timer;
    if (c.button >= 0) w.JoyButton(c.button, true);
    ReadJoystick(w.g, 2);
    EXPECT_EQ(!w.P(2).alive, c.warps) << c.mask << " " << c.button << " " << c.timer;
  }

  // A stick that is not attached reads as nothing at all, empty masks included.
  InputWindow w;
  Player& s = w.P(2);
  s.joystickId = 3;
  s.warpButtons = 0;
  s.thrustButtons = 0;
  s.thrusting = s.turningLeft = s.turningRight = -1;
  ReadJoystick(w.g, 2);
  EXPECT_TRUE(s.alive);
  EXPECT_EQ(s.thrusting, 0);
  EXPECT_EQ(s.turningLeft, 0);
  EXPECT_EQ(s.turningRight, 0);
  EXPECT_FALSE(w.g.players.joyFirst[2].initialised);
}
