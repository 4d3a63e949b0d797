// Control-set files: listing the Configs folder and reading the selected set.
#include <cctype>
#include <cstdint>
#include <filesystem>

#include "common/control_set_format.h"
#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/players/controls.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

namespace {

constexpr int kMaxControlSets = 64;
constexpr const char* kControlSetPattern = "*.Controls";

// Fields 1 to 87; the rest of the file belongs to the editor.
ControlSet ReadControlSetFile(const std::string& path) {
  FieldReader r = OpenFieldFile(path);
  return ReadControlSetFields(r);
}

// The theme's Configs folder when it holds a control set, else the program's.
std::string ControlSetFolder(const GameWindow& g) {
  return std::filesystem::path(ThemedPath(g, "Configs\\*.Controls", true)).parent_path().string();
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

void ApplyControlSet(GameWindow& g, const ControlSet& set) {
  PlayersState& ps = g.players;
  ps.controlSetName = set.name;
  ps.playersMask = set.playersMask;
  ps.mouseRadius = set.mouseRadius;
  for (int p = 0; p < kMaxPlayers; ++p) {
    const PlayerControls& c = set.players[p];
    Player& pl = ps.players[p];
    pl.colour = c.colour;
    pl.team = c.team;
    pl.controlType = c.controlType;
    pl.gamepadMode = c.gamepadMode;
    pl.joystickId = c.joystickId;
    pl.deadZone = c.deadZone;
    pl.thrustButtons = c.thrustButtons;
    pl.warpButtons = c.warpButtons;
    pl.keyThrust = c.keyThrust;
    pl.keyLeft = c.keyLeft;
    pl.keyRight = c.keyRight;
    pl.keyFire1 = c.keyFire1;
    pl.keyFire2 = c.keyFire2;
    pl.keyWarp = c.keyWarp;
    if (pl.controlType == kControlMouse) MouseButtonsFromKeyCodes(pl);
  }
}

void MouseButtonsFromKeyCodes(Player& pl) {
  for (int16_t* binding : {&pl.keyFire1, &pl.keyFire2, &pl.keyThrust, &pl.keyWarp}) {
    if (*binding == 1) *binding = 0;
    if (*binding == 2) *binding = 1;
    if (*binding == 4) *binding = 2;
  }
}

void ListControlSets(GameWindow& g, const std::string& preferredName) {
  PlayersState& ps = g.players;
  std::string folder = ControlSetFolder(g);
  ps.controlSetFolder = folder + "/";
  ps.controlSetFiles = KeepNamesIniCanHold(g, ListDirectorySorted(folder, kControlSetPattern));
  if (ps.controlSetFiles.empty()) {
    ShowMessageBox(g, "Error! No control files found in the Configs folder!", "zarvo", BoxButtons::Ok,
                      BoxIcon::Exclamation);
    return;
  }
  if (ps.controlSetFiles.size() > kMaxControlSets) ps.controlSetFiles.resize(kMaxControlSets);
  bool found = false;
  for (size_t i = 0; i < ps.controlSetFiles.size(); ++i)
    if (SameNameIgnoringCase(ps.controlSetFiles[i], preferredName)) {
      ps.controlSetIndex = static_cast<int16_t>(i);
      found = true;
    }
  // The previous choice may point past a list that has shrunk since.
  if (ps.controlSetIndex < 0 || ps.controlSetIndex >= static_cast<int>(ps.controlSetFiles.size()))
    ps.controlSetIndex = 0;
  // The player is told which file replaces the one asked for; zarvo.ini then saves that one.
  if (!preferredName.empty() && !found)
    ShowMessageBox(g, "The control set \"" + preferredName + "\" was not found.\n\"" +
                               ps.controlSetFiles[ps.controlSetIndex] + "\" is used instead.",
                           "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
}

// A set that cannot be read leaves the initial controls in place rather than
// half a set, and says which file and field are at fault.
void ReadControlSet(GameWindow& g) {
  PlayersState& ps = g.players;
  if (ps.controlSetFiles.empty() || ps.controlSetIndex < 0 ||
      ps.controlSetIndex >= static_cast<int>(ps.controlSetFiles.size())) {
    SetInitialControls(g);
    return;
  }
  const std::string& file = ps.controlSetFiles[ps.controlSetIndex];
  try {
    ControlSet set = ReadControlSetFile(ps.controlSetFolder + file);
    ApplyControlSet(g, set);
  } catch (const DataError& e) {
    SetInitialControls(g);
    ShowMessageBox(g, "The control set could not be read:\n" + std::string(e.what()) +
                          "\nThe default controls are used instead.",
                      "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
  }
}

// The menu's switch: a set that cannot be read is reported and the players keep
// the controls they have.
bool ReadControlSetKeeping(GameWindow& g) {
  PlayersState& ps = g.players;
  if (ps.controlSetIndex < 0 || ps.controlSetIndex >= static_cast<int>(ps.controlSetFiles.size())) return false;
  const std::string& file = ps.controlSetFiles[ps.controlSetIndex];
  try {
    ControlSet set = ReadControlSetFile(ps.controlSetFolder + file);
    ApplyControlSet(g, set);
    return true;
  } catch (const DataError& e) {
    ShowMessageBox(g, "The control set could not be read:\n" + std::string(e.what()) +
                          "\nThe controls in use are kept.",
                      "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
    return false;
  }
}
