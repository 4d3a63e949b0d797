// The keys on screen: each player's device and six controls from the control
// set in use, the join, menu and pause keys, shown on the title by H and from
// the menu's Keys row.
#include <cctype>

#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"

namespace {

constexpr int32_t kPanelWhite = 0xFFFFFF;
// 192 in each of the three colour bytes.
constexpr int32_t kPanelSilver = 192 | 192 << 8 | 192 << 16;
constexpr size_t kLineMax = 32;  // a text object's length

std::string Upper(const std::string& s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Upper-cased and cut to kLineMax characters, so a long device name cannot overrun a text
  // object.
  return out.size() > kLineMax ? out.substr(0, kLineMax) : out;
}

// A joystick binding is a mask of buttons that must all be down.
std::string ButtonsText(const Player& pl, int32_t mask) {
  // An unbound button set shows as "-".
  if (mask == 0) return "-";
  return PadButtonsText(pl.joyCaps.standardLayout, static_cast<uint32_t>(mask));
}

// Codes 0 to 2 are the mouse buttons; any other code is named as a key, so here 0 reads "LMB", not
// "-".
std::string MouseOrKey(int code) {
  static const char* const kButtons[] = {"LMB", "RMB", "MMB"};
  if (code >= 0 && code <= 2) return kButtons[code];
  return KeycapName(code);
}

}  // namespace

// Letters and digits name themselves; 112 to 135 give F1 to F24 (112 - 111 = 1), 96 to 105 give
// NUM0 to NUM9, and an unlisted code reads "KEY" with its number.
std::string KeycapName(int code) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
  if (code >= 112 && code <= 135) return "F" + std::to_string(code - 111);
  if (code >= 96 && code <= 105) return "NUM" + std::to_string(code - 96);
  switch (code) {
    case 0: return "-";
    case 8: return "BACKSPACE";
    case 9: return "TAB";
    case 13: return "ENTER";
    case 16: return "SHIFT";
    case 17: return "CTRL";
    case 18: return "ALT";
    case 19: return "PAUSE";
    case 20: return "CAPS LOCK";
    case 27: return "ESCAPE";
    case 32: return "SPACE";
    case 33: return "PAGE UP";
    case 34: return "PAGE DOWN";
    case 35: return "END";
    case 36: return "HOME";
    case 37: return "LEFT";
    case 38: return "UP";
    case 39: return "RIGHT";
    case 40: return "DOWN";
    case 45: return "INSERT";
    case 46: return "DELETE";
    case 106: return "NUM*";
    case 107: return "NUM+";
    case 109: return "NUM-";
    case 110: return "NUM.";
    case 111: return "NUM/";
    case 160: return "LEFT SHIFT";
    case 161: return "RIGHT SHIFT";
    case 162: return "LEFT CTRL";
    case 163: return "RIGHT CTRL";
    case 164: return "LEFT ALT";
    case 165: return "RIGHT ALT";
    case 186: return ";";
    case 187: return "=";
    case 188: return ",";
    case 189: return "-";
    case 190: return ".";
    case 191: return "/";
    case 192: return "`";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "'";
    default: return "KEY " + std::to_string(code);
  }
}

std::vector<std::string> PlayerControlLines(const GameWindow& g, int p) {
  const Player& pl = g.players.players[p];
  std::string device, left, right, thrust, fire1, fire2, warp;
  if (pl.controlType == kControlMouse) {
    device = "MOUSE";
    left = right = "MOUSE";
    thrust = MouseOrKey(pl.keyThrust);
    fire1 = MouseOrKey(pl.keyFire1);
    fire2 = MouseOrKey(pl.keyFire2);
    // Warp codes 0 to 2 name mouse buttons; 3 and above are keys.
    warp = pl.keyWarp < 4 ? MouseOrKey(pl.keyWarp) : KeycapName(pl.keyWarp);
  } else if (pl.controlType == kControlJoystick) {
    // A joystick without a name is shown by its id.
    device = pl.joyCaps.name.empty() ? "JOYSTICK " + std::to_string(pl.joystickId) : pl.joyCaps.name;
    left = right = "STICK";
    // Without gamepad mode and with no thrust buttons bound (0 or less), thrust comes from the
    // stick itself.
    thrust = !pl.gamepadMode && pl.thrustButtons < 1 ? "STICK" : ButtonsText(pl, pl.thrustButtons);
    fire1 = ButtonsText(pl, pl.keyFire1);
    fire2 = ButtonsText(pl, pl.keyFire2);
    warp = ButtonsText(pl, pl.warpButtons);
  } else {
    device = "KEYBOARD";
    left = KeycapName(pl.keyLeft);
    right = KeycapName(pl.keyRight);
    thrust = KeycapName(pl.keyThrust);
    fire1 = KeycapName(pl.keyFire1);
    fire2 = KeycapName(pl.keyFire2);
    warp = KeycapName(pl.keyWarp);
  }
  // Three lines a player: the text slots are few. Turn left then right; a
  // device that steers by itself says so once.
  return {Upper(std::to_string(p + 1) + " " + device),
          Upper("TURN " + (left == right ? left : left + " " + right) + "  THRUST " + thrust),
          Upper("FIRE " + fire1 + "  2ND " + fire2 + "  WARP " + warp)};
}

const char* const kKeysPanelFooter = "F1-F4 JOIN  ESC MENU  P PAUSE";
const char* const kKeysHint = "press H for the keys";

// Two players a row, below the title's "GAME OVER", the keys to join, open
// the menu and pause under them.
void ShowKeysPanel(GameWindow& g, KeysPanel& panel) {
  // Removed first, so showing the panel twice does not leave the first set of texts behind.
  RemoveKeysPanel(g, panel);
  const float width = g.area.playWidth / 2;
  for (int p = 0; p < kMaxPlayers; ++p) {
    std::vector<std::string> lines = PlayerControlLines(g, p);
    int16_t above = -1;
    // Even players go in the left half and odd ones in the right, rows by p / 2: player 3 sits in
    // the right half at y = 0.58 + 0.13 = 0.71.
    const float x = g.area.playLeft + width * static_cast<float>(p % 2) + width * 0.15f;
    const float y = 0.58f + 0.13f * static_cast<float>(p / 2);
    // Once kKeysPanelSlots texts are in use, later lines are dropped; a text that cannot be
    // created ends that player's lines.
    for (size_t i = 0; i < lines.size() && panel.textSlots.size() < kKeysPanelSlots; ++i) {
      int16_t slot = -1;
      const bool heading = i == 0;
      if (!CreateTextObject(g, slot, lines[i], true, x, false, y, heading ? 1.0f : 0.8f, 0,
                            heading ? kPanelWhite : kPanelSilver, 0))
        break;
      if (above >= 0) PlaceTextBelow(g, above, slot);
      panel.textSlots.push_back(slot);
      above = slot;
    }
  }
  int16_t footer = -1;
  // The footer is added whenever it can be created, apart from the slot count above.
  if (CreateTextObject(g, footer, kKeysPanelFooter, false, -1, false, 0.86f, 1.0f, 0, kPanelWhite, 0))
    panel.textSlots.push_back(footer);
  // Marked shown even when no text could be created.
  panel.shown = true;
}

void RemoveKeysPanel(GameWindow& g, KeysPanel& panel) {
  // Frees every slot the panel took; shown goes false whether or not any were held.
  for (int16_t slot : panel.textSlots) RemoveTextObject(g, slot);
  panel.textSlots.clear();
  panel.shown = false;
}
