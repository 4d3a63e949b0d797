// The controls every settings load starts from, before the control set is read.
#include "game/players/controls.h"

namespace {

// One player's starting colour, device and bindings; players 2 to 4 use the
// mouse, joystick 0 and the arrows with the number pad.
struct InitialControls {
  int32_t colour;
  int16_t controlType;
  int32_t deadZone;
  int16_t thrustButtons, warpButtons;
  int16_t keyLeft, keyRight, keyThrust, keyFire1, keyFire2, keyWarp;
};

constexpr int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Mouse bindings are the mouse buttons' key codes (1 left, 2 right, 4 middle),
// as a control-set file holds them; joystick fire bindings are button masks.
constexpr InitialControls kInitial[kMaxPlayers] = {
    {Rgb(96, 255, 96), kControlKeyboard, 0, 0, 0, 90, 88, 190, 188, 191, 32},
    {Rgb(96, 255, 255), kControlMouse, 0, 0, 0, 0, 0, 2, 1, 4, 13},
    {Rgb(255, 255, 96), kControlJoystick, 17000, 8, 4, 0, 0, 0, 1, 2, 0},
    {Rgb(255, 128, 128), kControlKeyboard, 0, 0, 0, 37, 40, 98, 97, 99, 96},
};

}  // namespace

void SetInitialControls(GameWindow& g) {
  ControlSet set;
  set.name = g.players.controlSetName;  // the name of the set in use stays
  set.playersMask = 1;
  set.mouseRadius = 250;
  for (int p = 0; p < kMaxPlayers; ++p) {
    const InitialControls& c = kInitial[p];
    PlayerControls& pc = set.players[p];
    pc.colour = c.colour;
    pc.team = static_cast<int16_t>(p);
    pc.controlType = c.controlType;
    pc.deadZone = c.deadZone;
    pc.thrustButtons = c.thrustButtons;
    pc.warpButtons = c.warpButtons;
    pc.keyLeft = c.keyLeft;
    pc.keyRight = c.keyRight;
    pc.keyThrust = c.keyThrust;
    pc.keyFire1 = c.keyFire1;
    pc.keyFire2 = c.keyFire2;
    pc.keyWarp = c.keyWarp;
  }
  // Applied like a read set, so a mouse player gets the same button numbering
  // and these controls work on their own when no control set can be read.
  ApplyControlSet(g, set);
}
