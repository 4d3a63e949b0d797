// Mouse and joystick set-up, run by every settings load.
#include "common/rounding.h"
#include "game/players/controls.h"
#include "game/shell/shell.h"

// The platform reads the mouse as relative motion; starting afresh means
// dropping whatever motion piled up while nobody was steering with it.
void SetUpMouse(GameWindow& g) {
  int dx = 0, dy = 0, buttons = 0;
  g.platform->ReadMouse(dx, dy, buttons);
  g.players.mouseReacquire = 0;
}

void SetUpJoysticks(GameWindow& g) {
  SetUpMouse(g);
  // Looking again lets a controller plugged in since the last load count.
  g.platform->RefreshJoysticks();
  for (Player& pl : g.players.players) {
    if (g.platform->JoystickCount() <= 0) {
      // The menu reloads the settings often; telling the player once is enough.
      if (!g.shell.noJoystickToldPlayer && g.platform->JoysticksKnownAtStart())
        ShowMessageBox(g, "No joystick detected...", "zarvo", BoxButtons::Ok, BoxIcon::Information);
      g.shell.noJoystickToldPlayer = -1;
      break;
    }
    JoystickCaps caps;
    if (!g.platform->GetJoystickCaps(pl.joystickId, caps)) caps = JoystickCaps{};
    pl.joyCaps = caps;
    pl.joyCentreX = RoundHalfEven((static_cast<double>(caps.axisMin[0]) + caps.axisMax[0]) / 2);
    pl.joyCentreY = RoundHalfEven((static_cast<double>(caps.axisMin[1]) + caps.axisMax[1]) / 2);
    pl.joyCentreZ = RoundHalfEven((static_cast<double>(caps.axisMin[2]) + caps.axisMax[2]) / 2);
  }
}
