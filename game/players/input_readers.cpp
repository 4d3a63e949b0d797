// Per-frame input: the keyboard snapshot and the keyboard, mouse and joystick
// readers that turn device states into a player's flags, fire and warp requests.
#include <algorithm>
#include <cmath>

#include "game/players/controls.h"
#include "game/players/players.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr int32_t kWarpReady = -500;  // warpTimer value at which a warp jump is allowed

int16_t Flag(bool on) { return on ? -1 : 0; }

bool KeyDown(const GameWindow& g, int code) {
  return code >= 0 && code <= 255 && (g.players.keyState[code] & 0x80) != 0;
}

bool MouseButtonDown(int buttons, int number) {
  return number >= 0 && number <= 3 && (buttons >> number & 1) != 0;
}

// A joystick binding is a button mask: every button in it must be down, so an
// empty mask always counts as pressed.
bool MaskDown(uint32_t buttons, int32_t mask) { return (static_cast<int32_t>(buttons) & mask) == mask; }

}  // namespace

void RequestWarpJump(GameWindow& g, int p) {
  if (g.players.players[p].warpTimer == kWarpReady) WarpOut(g, p);
}

float SmallestOfFour(float a, float b, float c, float d) { return std::min(std::min(a, b), std::min(c, d)); }

void ReadKeyboardState(GameWindow& g) { g.platform->GetKeyboardState(g.players.keyState); }

void ReadKeyboard(GameWindow& g, int p) {
  Player& pl = g.players.players[p];
  if (!pl.alive) {
    pl.thrusting = 0;
    return;
  }
  if (KeyDown(g, pl.keyFire1)) RequestFire(g, p, 0);
  if (KeyDown(g, pl.keyFire2)) RequestFire(g, p, 1);
  if (KeyDown(g, pl.keyWarp)) RequestWarpJump(g, p);
  pl.turningRight = Flag(KeyDown(g, pl.keyRight));
  pl.turningLeft = Flag(KeyDown(g, pl.keyLeft));
  pl.thrusting = Flag(KeyDown(g, pl.keyThrust));
}

void ReadMouse(GameWindow& g, int p) {
  PlayersState& ps = g.players;
  Player& pl = ps.players[p];
  if (!g.platform->IsForeground()) {
    ps.mouseReacquire = -1;
    return;
  }
  // The platform reports motion only while the window has the focus, so taking
  // the mouse back needs nothing more than forgetting that it was away.
  ps.mouseReacquire = 0;
  int dx = 0, dy = 0, buttons = 0;
  g.platform->ReadMouse(dx, dy, buttons);
  if (!pl.alive) {
    pl.thrusting = 0;
    return;
  }
  if (MouseButtonDown(buttons, pl.keyFire1)) RequestFire(g, p, 0);
  if (MouseButtonDown(buttons, pl.keyFire2)) RequestFire(g, p, 1);
  pl.thrusting = Flag(MouseButtonDown(buttons, pl.keyThrust));
  if (pl.keyWarp < 4 && MouseButtonDown(buttons, pl.keyWarp)) RequestWarpJump(g, p);

  // Steer towards the aim dot moved by the mouse: no motion keeps the heading.
  float sx = (pl.aimX - pl.x) + dx * ps.mouseRadius;
  float sy = (pl.aimY - pl.y) + dy * ps.mouseRadius;
  pl.prevHeading = pl.heading;
  float h = HeadingOf(sx, sy);
  pl.heading = h < 0 ? h + kTwoPi : h;

  // Keyboard keys answer too; key codes 1 and 2 are the left and right buttons.
  if (pl.keyWarp > 0 && KeyDown(g, pl.keyWarp)) RequestWarpJump(g, p);
  if (pl.keyFire1 > 0 && KeyDown(g, pl.keyFire1)) RequestFire(g, p, 0);
  if (pl.keyFire2 > 0 && KeyDown(g, pl.keyFire2)) RequestFire(g, p, 1);
}

void ReadJoystick(GameWindow& g, int p) {
  Player& pl = g.players.players[p];
  JoystickFirstRead& first = g.players.joyFirst[p];
  if (!pl.alive) {
    pl.thrusting = 0;
    return;
  }
  JoystickState st;
  if (!g.platform->GetJoystickState(pl.joystickId, st)) {
    // An unplugged stick must not fire or warp through its empty masks, nor
    // fix its first-read values before it is there to be measured.
    pl.thrusting = pl.turningLeft = pl.turningRight = 0;
    return;
  }
  if (!first.initialised) {
    const JoystickCaps& c = pl.joyCaps;
    const float cx = static_cast<float>(pl.joyCentreX), cy = static_cast<float>(pl.joyCentreY);
    first.fullThrust = pl.thrust;
    first.usableDeflection = SmallestOfFour(c.axisMax[0] - cx, cx - c.axisMin[0], c.axisMax[1] - cy,
                                            cy - c.axisMin[1]) - static_cast<float>(pl.deadZone);
    if (first.usableDeflection == 0) first.usableDeflection = 1;
    first.initialised = -1;
  }
  const float x = static_cast<float>(st.axis[0]);
  const float y = static_cast<float>(st.axis[1]);

  if (pl.gamepadMode) {
    // One direction at a time: a stale flag from the other side would win.
    const bool right = x > static_cast<float>(pl.joyCentreX + pl.deadZone);
    const bool left = !right && x < static_cast<float>(pl.joyCentreX - pl.deadZone);
    pl.turningRight = Flag(right);
    pl.turningLeft = Flag(left);
    pl.thrusting = Flag(MaskDown(st.buttons, pl.thrustButtons));
  } else {
    pl.prevHeading = pl.heading;
    const float dx = x - static_cast<float>(pl.joyCentreX);
    const float dy = y - static_cast<float>(pl.joyCentreY);
    const float d = std::min(std::sqrt(dx * dx + dy * dy), first.usableDeflection);
    if (pl.thrustButtons < 1) {
      pl.thrusting = Flag(d > static_cast<float>(pl.deadZone));
      if (pl.thrusting) pl.thrust = d / first.usableDeflection * first.fullThrust * ThrustItemFactor(g, p);
    } else {
      pl.thrusting = Flag(MaskDown(st.buttons, pl.thrustButtons));
    }
    pl.heading = HeadingOf(dx, dy);  // the stick's direction, also inside the dead zone
  }
  if (MaskDown(st.buttons, pl.keyFire1)) RequestFire(g, p, 0);
  if (MaskDown(st.buttons, pl.keyFire2)) RequestFire(g, p, 1);
  if (MaskDown(st.buttons, pl.warpButtons)) RequestWarpJump(g, p);
}
