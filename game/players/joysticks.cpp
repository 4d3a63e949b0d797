// Mouse and joystick set-up, run by every settings load.
#include <algorithm>

#include "common/rounding.h"
#include "game/graphics/hud.h"
#include "game/online/online.h"
#include "game/players/controls.h"
#include "game/players/players.h"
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

// A joystick plugged in or pulled out: the players whose control set names its
// number take it (its capabilities afresh) or lose it; their columns say so.
void HandleJoystickChanges(GameWindow& g) {
  const std::vector<JoystickChange> changes = g.platform->TakeJoystickChanges();
  if (changes.empty()) return;
  g.platform->RefreshJoysticks();
  // Online the columns and held ships would differ from machine to machine.
  if (IsOnline(g)) return;
  for (const JoystickChange& c : changes) {
    for (int p = 0; p < kMaxPlayers; ++p) {
      Player& pl = g.players.players[p];
      if (pl.controlType != kControlJoystick || pl.joystickId != c.index) continue;
      pl.padButtonsSeen = 0;
      if (c.attached) {
        JoystickCaps caps;
        if (!g.platform->GetJoystickCaps(pl.joystickId, caps)) continue;
        pl.joyCaps = caps;
        pl.joyCentreX = RoundHalfEven((static_cast<double>(caps.axisMin[0]) + caps.axisMax[0]) / 2);
        pl.joyCentreY = RoundHalfEven((static_cast<double>(caps.axisMin[1]) + caps.axisMax[1]) / 2);
        pl.joyCentreZ = RoundHalfEven((static_cast<double>(caps.axisMin[2]) + caps.axisMax[2]) / 2);
        g.players.joyFirst[p].initialised = 0;  // measured again at its first reading
        pl.padDisconnected = 0;
      } else {
        pl.padDisconnected = pl.joined ? -1 : 0;
      }
      ShowPadInHud(g, p);
    }
  }
}

PadMenuButtons MenuButtonsOf(const JoystickCaps& caps, uint32_t bound) {
  PadMenuButtons m;
  if (caps.standardLayout) {
    m.start = kPadButtonStart;
    m.back = kPadButtonBack;
    return m;
  }
  const int own = std::clamp(caps.numButtons - caps.hatButtons, 0, 32);
  for (int b = own - 1; b >= 0 && m.back < 0; --b) {
    if (bound >> b & 1) continue;
    if (m.start < 0)
      m.start = b;
    else
      m.back = b;
  }
  return m;
}

PadMenuButtons MenuButtonsOf(const Player& pl) {
  const auto mask = [](int32_t v) { return static_cast<uint32_t>(static_cast<uint16_t>(v)); };
  return MenuButtonsOf(pl.joyCaps,
                       mask(pl.thrustButtons) | mask(pl.warpButtons) | mask(pl.keyFire1) | mask(pl.keyFire2));
}

// Start and Back of each pad, once per press: Start joins a player who is out
// and pauses (or resumes) the game for one who is in, and on the title starts
// a game as Space does; Back opens the menu as Escape does. The buttons come
// from the recorded joystick states, so a replay does the same.
void PollPadButtons(GameWindow& g) {
  ShellState& s = g.shell;
  // Online a pad's Start and Back would change one machine's game alone.
  if (s.loadingAssets || s.menuOpen || s.exitQuestionShown || IsOnline(g)) return;
  for (int p = 0; p < kMaxPlayers; ++p) {
    Player& pl = g.players.players[p];
    if (pl.controlType != kControlJoystick) continue;
    const PadMenuButtons menu = MenuButtonsOf(pl);
    if (menu.start < 0) continue;
    JoystickState st;
    if (!g.platform->GetJoystickState(pl.joystickId, st)) continue;
    const uint32_t pressed = st.buttons & ~pl.padButtonsSeen;
    pl.padButtonsSeen = st.buttons;
    if (pressed >> menu.start & 1) {
      if (!s.gameRunning) {
        if (s.titleShown) s.startRequested = -1;
      } else if (pl.joined) {
        TogglePause(g);
      } else if (!s.playerPaused) {
        TogglePlayer(g, p);
      }
    }
    if (menu.back >= 0 && (pressed >> menu.back & 1)) s.pendingKeys.push_back({27, 0});  // the menu, at the next event pass
  }
}
